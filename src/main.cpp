/*
 * Runs the engine without a window for one frame and returns Run's result as the exit code.
 */
#include <cstdio>

#include "platform/App.h"

int main(int, char**) {
    engine::AppOptions o;
    o.headless = true;
    o.frames = 1;
    engine::App app(o);
    return app.Run();
}
