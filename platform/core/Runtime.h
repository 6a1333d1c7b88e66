#pragma once
// The engine: owns the clock, the log, random numbers, assets, templates,
// scenes, scene objects, routines and subsystems, and runs the frame loop.
//
// One frame (Step):
//   1. due physics steps: physics-step moments, then each subsystem's step
//      (the physics world simulates and reports contacts and triggers);
//   2. input; 3. first-frame moments; 4. every-frame moments (scene order);
//   5. routines resume; 6. late subsystems (agents, animators, tweens);
//   7. rendering and the GUI pass; 8. pending destructions, then a pending
//   scene load.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/AssetStore.h"
#include "platform/core/Component.h"
#include "platform/core/CopyPool.h"
#include "platform/core/Device.h"
#include "platform/core/FrameProfile.h"
#include "platform/core/Log.h"
#include "platform/core/Pointer.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Subsystem.h"
#include "platform/core/SubsystemHooks.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Time.h"

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Behaviour;
class LoadContext;
class PointerRecorder;

struct RuntimeOptions {
    // Folder holding scenes/, templates/, levels/, data/, resources/, settings/.
    std::string assetRoot;
    // Per-app data directory; empty: SDL's preference path (or the environment).
    std::string dataDir;
    uint64_t seed = 1;
    bool headless = true;
    int screenWidth = 540;
    int screenHeight = 960;
};

// Progress of a scene load requested with LoadSceneAsync.
class SceneLoadOperation {
public:
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }
    float Progress() const { return done_ ? 1.0f : 0.0f; }
    const std::string& SceneName() const { return scene_; }
    // Called once the new scene's objects are created and enabled.
    void OnCompleted(std::function<void()> fn) { completed_.push_back(std::move(fn)); }

private:
    friend class Runtime;
    std::string scene_;
    bool done_ = false;
    bool failed_ = false;
    std::vector<std::function<void()>> completed_;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this process (the last one constructed and still alive).
    static Runtime& Current();
    static Runtime* CurrentOrNull();

    const RuntimeOptions& Options() const { return options_; }
    bool IsHeadless() const { return options_.headless; }
    Time& GetTime() { return time_; }
    Log& GetLog() { return log_; }
    Random& GetRandom() { return random_; }
    AssetStore& Assets() { return *assets_; }
    TemplateLibrary& Templates() { return *templates_; }
    RoutineScheduler& Routines() { return *routines_; }
    Pointer& GetPointer() { return pointer_; }
    // Told of each frame's time and pointer events (recording a run); null: none.
    void SetPointerRecorder(PointerRecorder* recorder) { recorder_ = recorder; }
    Device& GetDevice() { return device_; }
    const std::string& PersistentDataPath() const { return dataPath_; }

    // ---- scenes -------------------------------------------------------
    // Replaces the active scene at the end of this frame. Throws
    // ArgumentException at once when no such scene file exists.
    void LoadScene(const std::string& name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    // Replaces the active scene now (start-up, tools, tests). Throws
    // DataFileError for a bad file and keeps the current scene.
    void LoadSceneNow(const std::string& name);
    // Builds a scene from JSON text (tests and tools); fileName is used in errors.
    void LoadSceneFromJson(const std::string& sceneName, const std::string& jsonText,
                           const std::string& fileName = "<memory>");
    Scene* ActiveScene() const { return active_.get(); }
    Scene& PersistentScene() { return *persistent_; }
    // The object (a root) survives scene loads.
    void KeepAcrossLoads(SceneObject& object);
    std::string ScenePath(const std::string& name) const;

    // ---- objects ------------------------------------------------------
    // A new empty live object in the active scene (or under parent).
    SceneObject& CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // Copies a template or live object. References inside the copy point at
    // the copy's objects; references outside it are kept.
    SceneObject& Copy(const SceneObject& source, const glm::vec3& position, const glm::quat& rotation,
                             SceneObject* parent = nullptr);
    // Keeps the source's local pose under parent (or its pose at the root).
    SceneObject& Copy(const SceneObject& source, SceneObject* parent = nullptr);
    SceneObject& CopyTemplate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                                     SceneObject* parent = nullptr);
    // Copies the object holding component and returns the copy's matching component.
    template <class T>
    T& Copy(const T& component, const glm::vec3& position, const glm::quat& rotation,
                   SceneObject* parent = nullptr);
    template <class T>
    T& Copy(const T& component, SceneObject* parent = nullptr);

    // Copies kept for reuse (CopyPool.h).
    CopyPool& Pool() { return *pool_; }

    // Requests destruction at the end of the frame (objects: with children).
    void Destroy(Object* object);
    void Destroy(Object& object) { Destroy(&object); }

    template <class T>
    T* FindFirstComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindAllComponents(bool includeInactive = false) const;
    SceneObject* FindObjectByName(const std::string& name) const;
    // Every live object of the loaded scenes, depth first in scene order.
    void ForEachLoadedObject(const std::function<void(SceneObject&)>& fn, bool includeInactive) const;

    // ---- frame --------------------------------------------------------
    void Step(float unscaledDeltaTime);
    // Runs once, after the first scene's objects are created and enabled,
    // before any first-frame moment.
    void AddStartupHook(std::function<void(Runtime&)> hook);
    // Hooks registered for every runtime of the process (integrations).
    static bool RegisterGlobalStartupHook(std::function<void(Runtime&)> hook);
    // Window minimised / focus lost (true) and back (false).
    // Frame profiling: off by default. While on, each Step records its parts
    // and the time each subsystem spent in its hooks.
    void SetProfiling(bool on) { profiling_ = on; }
    bool IsProfiling() const { return profiling_; }
    const FrameProfile& LastFrameProfile() const { return profile_; }
    // Seconds the subsystem of type T spent in all its hooks of the last
    // profiled frame, and in work it was asked to do outside them (see
    // CountOutsideHooks); 0 when it does not exist.
    template <class T>
    double LastFrameSeconds() const { return SubsystemSeconds(typeid(T)); }
    double SubsystemSeconds(std::type_index type) const;
    // A subsystem doing its own kind of work when called from outside its
    // hooks (a query that first brings the physics world up to date) counts
    // those seconds here, in its share of the frame; they leave the share of
    // the subsystem whose hook made the call, if any. Nothing while not
    // profiling, and nothing for work inside the subsystem's own hook
    // (already timed there).
    void CountOutsideHooks(const Subsystem& system, double seconds);

    void SetAppPaused(bool paused);
    bool IsAppPaused() const { return appPaused_; }
    // Asked by the host (window closed, --frames reached).
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // ---- subsystems ---------------------------------------------------
    // Created on first use with T(Runtime&).
    template <class T>
    T& GetSubsystem();
    template <class T>
    T* FindSubsystem() const;

    // Calls fn as an engine moment of c: an exception is logged with its
    // type and the component's context, and does not propagate.
    template <class F>
    void Invoke(Component& c, const char* moment, F&& fn);
    // Same for callbacks that belong to no component.
    template <class F>
    void InvokeGuarded(const std::string& context, F&& fn);

    // ---- engine internals (scene objects and components call these) ----
    void OnComponentAttached(Component& c);
    void OnActiveChanged(SceneObject& o);
    void OnEnabledChanged(Component& c);
    void OnMomentIdleChanged(Component& c);
    // Moves built objects into a scene and activates them in order.
    void Adopt(KeptVector<std::unique_ptr<SceneObject>> objects, const KeptVector<SceneObject*>& roots,
               Scene& scene, SceneObject* parent);
    size_t ObjectCount() const { return objects_.size(); }

private:
    friend class CopyPool;
    void CreateAndEnable(SceneObject& o);
    void UpdateActive(SceneObject& o, bool parentActive);
    void NotifyEnable(Component& c);
    void NotifyDisable(Component& c);
    void EnsureCreated(Component& c);
    void RunPendingStarts();
    void FlushDestroys();
    void DestroyObjectNow(SceneObject& o, bool detachFromParent);
    void FreeDestroyedObjects();
    void DestroyComponentNow(Component& c);
    void UnlistComponent(Component& c);
    // The behaviour c is, or null.
    static Behaviour* AsBehaviour(Component& c);
    void BuildAndReplaceScene(const std::string& name, const nlohmann::json& j, LoadContext& ctx);
    void ReplaceScene(const std::string& name, KeptVector<std::unique_ptr<SceneObject>> objects,
                      const KeptVector<SceneObject*>& roots);
    void RunStartupHooks();
    void CompactComponentLists();
    template <class F>
    void ForEachListed(size_t list, const char* moment, F&& call);
    Subsystem* FindSubsystemByType(std::type_index t) const;
    // hooks: the frame hooks the subsystem's type overrides (SubsystemHooksOf).
    Subsystem& AddSubsystem(std::type_index t, std::unique_ptr<Subsystem> s, uint8_t hooks = kAllSubsystemHooks);
    static void CollectInScene(const Scene& scene, const std::function<void(SceneObject&)>& fn, bool includeInactive);

    RuntimeOptions options_;
    std::string dataPath_;
    Time time_;
    Log log_;
    Random random_;
    Pointer pointer_;
    PointerRecorder* recorder_ = nullptr;
    Device device_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<AssetStore> assets_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<CopyPool> pool_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    // Created components in creation order: all of them, then those whose type
    // has a physics-step, every-frame or GUI moment. A destroyed component
    // leaves a hole, compacted once at the end of the frame.
    enum ComponentList : size_t { AllCreated, PhysicsStepList, FrameList, GuiList, ListCount };
    // Destroyed components leave holes (null) that the passes skip; a list
    // is compacted once its holes reach an eighth of it, from its first
    // hole on, so a death costs no walk over every component.
    struct ComponentListEntry {
        std::vector<Component*> items;
        // Beside each item of a moment's list: whether its component said
        // the moment is idle (Component::SetMomentIdle), so a walk passes
        // over it without reading it. Empty for the list of all components.
        std::vector<uint8_t> idle;
        size_t holes = 0;
        size_t firstHole = 0;  // lowest slot holding a hole (while holes > 0)
    };
    // The moment of each list a component may say is idle; 0 for none.
    static uint8_t IdleBitOf(size_t list);
    ComponentListEntry lists_[ListCount];
    // Destroyed subtrees (roots of them) still to be freed.
    std::vector<SceneObject*> freeQueue_;
    std::vector<SceneObject*> freeScratch_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startScratch_;
    std::vector<Ref<Object>> destroyQueue_;
    struct PendingLoad {
        std::string name;
        std::shared_ptr<SceneLoadOperation> op;
    };
    std::vector<PendingLoad> pendingLoads_;
    std::vector<std::function<void(Runtime&)>> startupHooks_;
    struct SubsystemEntry {
        std::type_index type;
        std::unique_ptr<Subsystem> system;
        uint8_t hooks = kAllSubsystemHooks;  // the hooks its type overrides
        double seconds = 0;  // last profiled frame, all hooks
    };
    std::vector<SubsystemEntry> subsystems_;
    bool startupDone_ = false;
    bool appPaused_ = false;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
    bool unloadingScene_ = false;  // the old scene is torn down: nothing is parked
    bool profiling_ = false;
    FrameProfile profile_;
    const Subsystem* inHook_ = nullptr;  // the subsystem whose hook is running (profiling)
    Runtime* previous_ = nullptr;
};

// ---- template definitions ---------------------------------------------

// The component of copy at the index component has on its own object.
Component& MatchingComponent(const Component& component, const SceneObject& copy);

template <class T>
T& Runtime::Copy(const T& component, const glm::vec3& position, const glm::quat& rotation,
                        SceneObject* parent) {
    const Component& c = dynamic_cast<const Component&>(component);
    return dynamic_cast<T&>(MatchingComponent(c, Copy(c.Owner(), position, rotation, parent)));
}

template <class T>
T& Runtime::Copy(const T& component, SceneObject* parent) {
    const Component& c = dynamic_cast<const Component&>(component);
    return dynamic_cast<T&>(MatchingComponent(c, Copy(c.Owner(), parent)));
}

template <class T>
T* Runtime::FindFirstComponent(bool includeInactive) const {
    T* found = nullptr;
    ForEachLoadedObject(
        [&](SceneObject& o) {
            if (!found && !o.IsDestroyRequested()) found = o.FindComponent<T>();
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> Runtime::FindAllComponents(bool includeInactive) const {
    std::vector<T*> out;
    ForEachLoadedObject(
        [&](SceneObject& o) {
            if (o.IsDestroyRequested()) return;
            for (T* p : o.FindComponents<T>()) out.push_back(p);
        },
        includeInactive);
    return out;
}

template <class T>
T& Runtime::GetSubsystem() {
    if (Subsystem* s = FindSubsystemByType(typeid(T))) return static_cast<T&>(*s);
    return static_cast<T&>(AddSubsystem(typeid(T), std::make_unique<T>(*this), SubsystemHooksOf<T>()));
}

template <class T>
T* Runtime::FindSubsystem() const {
    return static_cast<T*>(FindSubsystemByType(typeid(T)));
}

std::string ComponentContext(const Component& c, const char* moment);

template <class F>
void Runtime::Invoke(Component& c, const char* moment, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log_.Exception(e, ComponentContext(c, moment));
    } catch (...) {
        log_.Write("Unknown exception", LogLevel::Exception, ComponentContext(c, moment));
    }
}

template <class F>
void Runtime::InvokeGuarded(const std::string& context, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log_.Exception(e, context);
    } catch (...) {
        log_.Write("Unknown exception", LogLevel::Exception, context);
    }
}

}  // namespace platform
