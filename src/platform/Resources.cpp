/*
 * Finds content by path: builders and shared objects sit in process-wide maps, and text files are
 * read from below the asset folder. Content is registered first; Load then finds a template, and
 * Instantiate creates an entity, runs the builder on it and places it. File reads first pass
 * IsSafeRelativePath, and failures come back as an empty optional with a reason in the caller's
 * error string if one was given.
 */
#include "platform/Resources.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <filesystem>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/FrameCost.h"
#include "platform/SceneManager.h"

namespace engine {
namespace {
// The folder is chosen once, on first use: the environment variable, then the installed folder if
// it exists, then the build's path or "assets". Later changes to the environment have no effect;
// SetAssetDir overwrites the stored value.
std::string& assetDirStore() {
    static std::string dir = [] {
        if (const char* env = std::getenv("SHARDFALL_ASSET_DIR"); env && *env) return std::string(env);
        // An installed program finds its assets beside it, in <prefix>/share/shardfall/assets.
        if (char* base = SDL_GetBasePath()) {
            std::string installed = std::string(base) + "../share/shardfall/assets";
            SDL_free(base);
            std::error_code ec;
            if (std::filesystem::is_directory(installed, ec)) return installed;
        }
#ifdef SHARDFALL_ASSET_DIR
        return std::string(SHARDFALL_ASSET_DIR);
#else
        return std::string("assets");
#endif
    }();
    return dir;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file gives an empty string, not nullopt.
    return ss.str();
}
}  // namespace

std::map<std::string, EntityTemplate>& Resources::templates() {
    static std::map<std::string, EntityTemplate> t;
    return t;
}

std::map<std::pair<std::type_index, std::string>, std::any>& Resources::objects() {
    static std::map<std::pair<std::type_index, std::string>, std::any> o;
    return o;
}

void Resources::RegisterTemplate(const std::string& path, std::function<void(Entity&)> build) {
    // Registering a path again replaces the builder in place, so template pointers handed out
    // earlier stay valid and see the new one.
    templates()[path] = EntityTemplate{path, std::move(build)};
}

const EntityTemplate* Resources::FindTemplate(const std::string& path) {
    auto& t = templates();
    auto it = t.find(path);
    return it == t.end() ? nullptr : &it->second;
}

std::vector<std::string> Resources::TemplatePaths() {
    std::vector<std::string> paths;
    paths.reserve(templates().size());
    for (const auto& [path, tpl] : templates()) paths.push_back(path);
    return paths;
}

const EntityTemplate* Resources::Load(const std::string& path) {
    const EntityTemplate* t = FindTemplate(path);
    if (!t) Debug::LogErrorf("Resource not found: '{}'", path);
    return t;
}

const std::string& Resources::AssetDir() { return assetDirStore(); }
void Resources::SetAssetDir(std::string dir) { assetDirStore() = std::move(dir); }

bool Resources::IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    if (path.find('\0') != std::string::npos) return false;
    // Whole segments are compared: "maps/../x" is refused, while "a..b" passes.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Resources::LoadText(const std::string& path, std::string* error) {
    if (!IsSafeRelativePath(path)) {
        if (error) *error = "refused resource path '" + path + "'";
        return std::nullopt;
    }
    // The empty extension comes last and serves paths that already carry their own, such as
    // "notes.csv".
    for (const char* ext : {".tmj", ".json", ".txt", ""}) {
        if (auto text = ReadFile(AssetDir() + "/Resources/" + path + ext)) return text;
    }
    if (error) *error = "no resource '" + path + "' under " + AssetDir() + "/Resources";
    return std::nullopt;
}

std::optional<std::string> Resources::LoadDataFile(const std::string& file, std::string* error) {
    if (!IsSafeRelativePath(file)) {
        if (error) *error = "refused data path '" + file + "'";
        return std::nullopt;
    }
    auto text = ReadFile(AssetDir() + "/data/" + file);
    if (!text && error) *error = "cannot read " + AssetDir() + "/data/" + file;
    return text;
}

void Resources::Clear() {
    templates().clear();
    objects().clear();
}

Entity* Instantiate(const EntityTemplate* tpl, Vector3 position, Quaternion rotation, Transform* parent,
                    Scene* scene) {
    if (!tpl) return nullptr;
    FrameCost::Scope cost(Work::Spawns);
    // An explicit scene wins over the parent's, and the parent's over the active one.
    Scene& s = scene ? *scene : (parent ? *parent->entity()->scene() : ActiveScene());
    Entity* e = nullptr;
    {
        Scene::Batch batch(s);
        // "enemies/Bat" is named "Bat"; without a slash rfind gives npos, npos + 1 wraps to 0 and
        // the whole path is the name.
        e = s.CreateEntity(tpl->path.substr(tpl->path.rfind('/') + 1), parent ? parent->entity() : nullptr);
        // A std::exception from the builder is logged, and the entity is still placed and returned
        // with what was built up to then.
        try {
            if (tpl->build) tpl->build(*e);
        } catch (const std::exception& ex) {
            Debug::LogErrorf("Template '{}' failed to build: {}", tpl->path, ex.what());
        }
        // Set after the builder has run, so the caller's position and rotation win over its own.
        e->transform().SetPosition(position);
        e->transform().SetRotation(rotation);
    }
    return e;
}

Entity* Instantiate(const std::string& templatePath, Vector3 position, Quaternion rotation, Transform* parent) {
    return Instantiate(Resources::Load(templatePath), position, rotation, parent);
}

}  // namespace engine
