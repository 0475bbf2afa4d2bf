/*
 * Passes a value on unchanged to the slider and to each bar, skipping references that are empty.
 */
#include "enemies/feedback/HealthBarController.h"

#include "platform/ui/ProgressBar.h"
#include "platform/ui/Slider.h"

void HealthBarController::SetSlider(float value) {
    if (engine::Slider* s = slider.get()) s->SetValue(value);
}

void HealthBarController::SetBars(float value) {
    for (auto& bar : bars)
        if (bar) bar->SetValue(value);
}
