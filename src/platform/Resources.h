#pragma once
// Loadable things by resource path: entity templates (registered builders), pictures and other shared
// objects registered by the content code, and files under the asset folder (maps, data).
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/Math.h"

namespace engine {

class Entity;
class Scene;
class Transform;

// A stored, configured entity: the builder configures a fresh entity (and may add children).
struct EntityTemplate {
    std::string path;
    std::function<void(Entity&)> build;
};

class Resources {
public:
    static void RegisterTemplate(const std::string& path, std::function<void(Entity&)> build);
    // nullptr (and one log line) when nothing is registered under the path.
    static const EntityTemplate* Load(const std::string& path);
    static const EntityTemplate* FindTemplate(const std::string& path);  // silent
    // Every registered template path, in name order (content checks walk them all).
    static std::vector<std::string> TemplatePaths();

    template <typename T>
    static void Register(const std::string& path, std::shared_ptr<T> obj) {
        objects()[{std::type_index(typeid(T)), path}] = std::move(obj);
    }
    // Forgets the object (its last holder frees it).
    template <typename T>
    static void Unregister(const std::string& path) {
        objects().erase({std::type_index(typeid(T)), path});
    }
    template <typename T>
    static std::shared_ptr<T> Get(const std::string& path) {
        auto& m = objects();
        auto it = m.find({std::type_index(typeid(T)), path});
        if (it == m.end()) return nullptr;
        return std::any_cast<std::shared_ptr<T>>(it->second);
    }

    // The shipped asset folder (the build's, or SHARDFALL_ASSET_DIR / SetAssetDir).
    static const std::string& AssetDir();
    static void SetAssetDir(std::string dir);
    // Reads assets/Resources/<path><ext> for the first extension that exists (".tmj", ".json", ".txt", "").
    // The path must stay inside the folder: "..", absolute paths and backslashes are refused.
    static std::optional<std::string> LoadText(const std::string& path, std::string* error = nullptr);
    // Reads assets/data/<file>.
    static std::optional<std::string> LoadDataFile(const std::string& file, std::string* error = nullptr);
    static bool IsSafeRelativePath(const std::string& path);

    static void Clear();  // tests

private:
    static std::map<std::string, EntityTemplate>& templates();
    static std::map<std::pair<std::type_index, std::string>, std::any>& objects();
};

// Copies a template into a scene (the active scene, or the parent's). The whole entity is built
// before its components' Awake runs.
Entity* Instantiate(const EntityTemplate* tpl, Vector3 position = {}, Quaternion rotation = {},
                    Transform* parent = nullptr, Scene* scene = nullptr);
Entity* Instantiate(const std::string& templatePath, Vector3 position = {}, Quaternion rotation = {},
                    Transform* parent = nullptr);

}  // namespace engine
