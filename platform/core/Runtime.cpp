#include "platform/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/core/Behaviour.h"
#include "platform/core/ForEachOfCopy.h"
#include "platform/core/PointerRecorder.h"
#include "platform/core/Prefetch.h"
#include "platform/core/JsonFile.h"
#include "platform/core/KeptBlocks.h"
#include "platform/core/LoadContext.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/Paths.h"

namespace fs = std::filesystem;

namespace platform {

namespace {
Runtime* g_current = nullptr;

// A function-local static, so a hook registered from a static initialiser in another source file
// finds the vector constructed, whatever the initialisation order.
std::vector<std::function<void(Runtime&)>>& GlobalStartupHooks() {
    static std::vector<std::function<void(Runtime&)>> hooks;
    return hooks;
}
}  // namespace

// The seed is read from options_, as the parameter has been moved from; this needs options_ to be
// initialised before random_.
Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)), random_(options_.seed) {
    options_.assetRoot = Paths::ResolveAssetRoot(options_.assetRoot);
    dataPath_ = Paths::ResolveDataDir(options_.dataDir);
    device_.SetScreenSize(options_.screenWidth, options_.screenHeight);
    routines_ = std::make_unique<RoutineScheduler>(time_, log_);
    assets_ = std::make_unique<AssetStore>(*this, options_.assetRoot);
    templates_ = std::make_unique<TemplateLibrary>(*this);
    pool_ = std::make_unique<CopyPool>(*this);
    persistent_ = std::make_unique<Scene>("KeepAcrossLoads");
    // Switched last: while the members above are built, Current() still gives the previous
    // runtime.
    previous_ = g_current;
    g_current = this;
}

Runtime::~Runtime() {
    tearingDown_ = true;
    // Scene objects first (their moments may still use subsystems), then
    // subsystems, templates and assets.
    auto teardown = [&](Scene* scene) {
        if (!scene) return;
        auto roots = scene->Roots();
        for (SceneObject* r : roots) DestroyObjectNow(*r, true);
    };
    teardown(active_.get());
    teardown(persistent_.get());
    pool_->Clear();
    FreeDestroyedObjects();
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
    objects_.clear();
    for (auto it = subsystems_.rbegin(); it != subsystems_.rend(); ++it) it->system.reset();
    subsystems_.clear();
    pool_.reset();
    templates_.reset();
    assets_.reset();
    routines_.reset();
    // For the next runtime of this process (the kept blocks outlive this one).
    KeptBlocks::SortKept();
    if (g_current == this) g_current = previous_;
}

Runtime& Runtime::Current() {
    if (!g_current) throw InvalidOperationException("No runtime is running.");
    return *g_current;
}

Runtime* Runtime::CurrentOrNull() { return g_current; }

// ---- scenes -------------------------------------------------------------

std::string Runtime::ScenePath(const std::string& name) const {
    // Joins name unchecked; LoadSceneAsync and LoadSceneNow run CheckSceneName first.
    return (fs::path(options_.assetRoot) / "scenes" / (name + ".json")).string();
}

// The returned operation can be dropped, since pendingLoads_ keeps its own reference. The scene
// changes at the end of a Step, not here.
void Runtime::LoadScene(const std::string& name) { LoadSceneAsync(name); }

namespace {
// Scene names are plain names of files in scenes/, never paths.
void CheckSceneName(const Runtime& rt, const std::string& name) {
    std::error_code ec;
    // The file is looked up only after the name has passed the separator tests. With the
    // error_code overload, a file system error counts as a missing scene.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos || !fs::is_regular_file(rt.ScenePath(name), ec)) {
        throw ArgumentException("Scene '" + name + "' couldn't be loaded: no such scene in " +
                                rt.Options().assetRoot + "/scenes.");
    }
}
}  // namespace

// The name is checked now, so a wrong one throws at the caller. The file is read at the end of the
// frame, where Step logs a failure instead.
std::shared_ptr<SceneLoadOperation> Runtime::LoadSceneAsync(const std::string& name) {
    CheckSceneName(*this, name);
    auto op = std::make_shared<SceneLoadOperation>();
    op->scene_ = name;
    pendingLoads_.push_back({name, op});
    return op;
}

// Replaces the scene at once and frees the old objects, so it belongs outside component moments;
// Step calls it after its passes over the component lists.
void Runtime::LoadSceneNow(const std::string& name) {
    CheckSceneName(*this, name);
    const std::string rel = "scenes/" + name + ".json";
    const nlohmann::json j = ReadJsonFile(ScenePath(name), rel);
    LoadContext ctx(this, rel);
    BuildAndReplaceScene(name, j, ctx);
}

void Runtime::LoadSceneFromJson(const std::string& sceneName, const std::string& jsonText,
                                const std::string& fileName) {
    const nlohmann::json j = ParseJsonText(jsonText, fileName);
    LoadContext ctx(this, fileName);
    BuildAndReplaceScene(sceneName, j, ctx);
}

// The new scene is built completely before the old one is torn down, so a
// bad file leaves the running scene as it was.
void Runtime::BuildAndReplaceScene(const std::string& name, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("a scene file must hold a JSON object");
    // Unknown keys are refused before anything is built, so a misspelt "objects" fails the load
    // instead of giving an empty scene.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "objects") {
            PathScope s(ctx, it.key());
            ctx.Fail("unknown key '" + it.key() + "' in a scene file");
        }
    }
    // Stays empty when "objects" is absent, so {} loads as an empty scene.
    BuiltTree tree;
    if (j.contains("objects")) {
        PathScope s(ctx, "objects");
        tree = ObjectBuilder::BuildList(*this, j["objects"], ctx, false);
    }
    ReplaceScene(name, std::move(tree.objects), tree.roots);
}

void Runtime::ReplaceScene(const std::string& name, KeptVector<std::unique_ptr<SceneObject>> objects,
                           const KeptVector<SceneObject*>& roots) {
    if (active_) {
        for (auto& entry : subsystems_) {
            Scene& s = *active_;
            InvokeGuarded("scene unloading", [&] { entry.system->OnSceneUnloading(s); });
        }
        auto oldRoots = active_->Roots();
        unloadingScene_ = true;
        for (SceneObject* r : oldRoots) {
            if (r->IsAlive()) DestroyObjectNow(*r, true);
        }
        pool_->Clear();
        unloadingScene_ = false;
        FreeDestroyedObjects();
        // Requests made by the old scene for its own objects are void now.
        destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                           [](const Ref<Object>& r) { return r == nullptr; }),
                            destroyQueue_.end());
        // The old scene went back in its teardown's order; what the new one
        // makes from here on (every character) lies side by side again.
        KeptBlocks::SortKept();
    }
    active_ = std::make_unique<Scene>(name);
    Adopt(std::move(objects), roots, *active_, nullptr);
    for (auto& entry : subsystems_) {
        Scene& s = *active_;
        InvokeGuarded("scene loaded", [&] { entry.system->OnSceneLoaded(s); });
    }
    RunStartupHooks();
}

void Runtime::RunStartupHooks() {
    if (startupDone_) return;
    // Set before the hooks run, so a hook that replaces the scene does not start this pass again,
    // and a hook added by another one runs at once in AddStartupHook.
    startupDone_ = true;
    for (auto& hook : GlobalStartupHooks()) InvokeGuarded("start-up hook", [&] { hook(*this); });
    for (auto& hook : startupHooks_) InvokeGuarded("start-up hook", [&] { hook(*this); });
}

void Runtime::AddStartupHook(std::function<void(Runtime&)> hook) {
    if (startupDone_) {
        InvokeGuarded("start-up hook", [&] { hook(*this); });
        return;
    }
    startupHooks_.push_back(std::move(hook));
}

// The constant result lets a hook be registered by initialising a static variable. The hook stays
// for the whole process and runs once in each runtime that gets a first scene.
bool Runtime::RegisterGlobalStartupHook(std::function<void(Runtime&)> hook) {
    GlobalStartupHooks().push_back(std::move(hook));
    return true;
}

void Runtime::KeepAcrossLoads(SceneObject& object) {
    // A scene lists roots only, so the whole tree moves, even when a child is passed. A tree that
    // is already persistent is left alone and not listed twice.
    SceneObject* root = &object.Node().Root().Owner();
    if (root->scene_ == persistent_.get()) return;
    if (root->scene_) root->scene_->RemoveRoot(*root);
    persistent_->AddRoot(*root);
    root->SetSceneOfSubtree(persistent_.get());
}

// ---- objects ------------------------------------------------------------

void Runtime::Adopt(KeptVector<std::unique_ptr<SceneObject>> objects, const KeptVector<SceneObject*>& roots,
                    Scene& scene, SceneObject* parent) {
    // Three passes: objects are registered, then roots are attached, and only then does activation
    // run moments, so one object's OnCreate can already find the others.
    for (auto& o : objects) {
        o->scene_ = &scene;
        o->live_ = true;
        // The position in objects_, which lets FreeDestroyedObjects remove the object without a
        // search.
        o->registryIndex_ = static_cast<long>(objects_.size());
        objects_.push_back(std::move(o));
    }
    for (SceneObject* r : roots) {
        if (parent) {
            r->node_.SetParentRaw(&parent->node_);
        } else {
            scene.AddRoot(*r);
        }
    }
    for (SceneObject* r : roots) {
        // Under an inactive parent the new objects stay inactive and get no moments until
        // UpdateActive reaches them from that parent.
        const bool parentActive = !parent || parent->activeInHierarchy_;
        UpdateActive(*r, parentActive);
    }
}

SceneObject& Runtime::CreateObject(const std::string& name, SceneObject* parent) {
    // Objects may be made before any scene is loaded; this scene is torn down by the next load
    // like any other.
    if (!active_) active_ = std::make_unique<Scene>("Untitled");
    KeptVector<std::unique_ptr<SceneObject>> objs;
    objs.push_back(std::make_unique<SceneObject>(*this, name));
    // Taken before the move below; moving the unique_ptr leaves the object at its address.
    SceneObject& o = *objs.front();
    // The parent's scene wins, so a child created under a persistent object is persistent too.
    Scene& scene = parent && parent->scene_ ? *parent->scene_ : *active_;
    Adopt(std::move(objs), {&o}, scene, parent);
    return o;
}

SceneObject& Runtime::Copy(const SceneObject& source, const glm::vec3& position, const glm::quat& rotation,
                                  SceneObject* parent) {
    if (!source.IsAlive()) throw ArgumentNullException("The object you want to copy is null.");
    if (!active_) active_ = std::make_unique<Scene>("Untitled");
    BuiltTree tree = ObjectBuilder::Clone(*this, source);
    SceneObject& root = *tree.roots.front();
    // Parent and then pose are set before Adopt, so the moments it runs already see the copy in
    // its place.
    if (parent) root.node_.SetParentRaw(&parent->node_);
    root.node_.SetPositionAndRotation(position, rotation);
    Scene& scene = parent && parent->scene_ ? *parent->scene_ : *active_;
    Adopt(std::move(tree.objects), tree.roots, scene, parent);
    return root;
}

// With no pose given, the clone's own is left as it is and Adopt attaches the root to parent.
SceneObject& Runtime::Copy(const SceneObject& source, SceneObject* parent) {
    if (!source.IsAlive()) throw ArgumentNullException("The object you want to copy is null.");
    if (!active_) active_ = std::make_unique<Scene>("Untitled");
    BuiltTree tree = ObjectBuilder::Clone(*this, source);
    SceneObject& root = *tree.roots.front();
    Scene& scene = parent && parent->scene_ ? *parent->scene_ : *active_;
    Adopt(std::move(tree.objects), tree.roots, scene, parent);
    return root;
}

SceneObject& Runtime::CopyTemplate(const std::string& path, const glm::vec3& position,
                                          const glm::quat& rotation, SceneObject* parent) {
    return Copy(templates_->Get(path), position, rotation, parent);
}

// Finds the counterpart by position, so both component lists must still have the same order: index
// 2 on the source answers to index 2 on the copy. Throws when that index lies past the end of the
// copy's list.
Component& MatchingComponent(const Component& component, const SceneObject& copy) {
    const auto& mine = component.Owner().Components();
    for (size_t i = 0; i < mine.size() && i < copy.Components().size(); ++i) {
        if (mine[i].get() == &component) return *copy.Components()[i];
    }
    throw InvalidOperationException("Component not found on its own object.");
}

// Only queues the object; FlushDestroys does the work, so the object stays usable for the rest of
// the frame's moments. The request mark makes a second call do nothing.
void Runtime::Destroy(Object* object) {
    if (!object || !object->IsAlive() || object->IsDestroyRequested()) return;
    if (auto* so = dynamic_cast<SceneObject*>(object)) {
        if (so->IsTemplate() || !so->live_) return;
    }
    if (dynamic_cast<Asset*>(object)) return;  // assets live for the whole run
    object->MarkDestroyRequested();
    // A weak reference, since the object may be freed along with its parent before its turn comes.
    destroyQueue_.push_back(Ref<Object>(object));
}

// Returns the first active match in tree order, the active scene ahead of the persistent one, or
// nullptr. The walk cannot be broken off, so the lambda ignores later objects once found is set.
SceneObject* Runtime::FindObjectByName(const std::string& name) const {
    SceneObject* found = nullptr;
    ForEachLoadedObject(
        [&](SceneObject& o) {
            if (!found && o.Name() == name) found = &o;
        },
        false);
    return found;
}

void Runtime::CollectInScene(const Scene& scene, const std::function<void(SceneObject&)>& fn, bool includeInactive) {
    std::vector<SceneObject*> stack;
    const auto& roots = scene.Roots();
    // Pushed in reverse so that siblings come off the stack in order: for roots A and B, A and its
    // subtree are visited before B.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->IsAlive()) continue;
        // Skipping here also hides the whole subtree, as the children are not pushed.
        if (!includeInactive && !o->activeInHierarchy_) continue;
        fn(*o);
        // Read after fn, so children it has just added to this object are visited too.
        const auto& kids = o->node_.Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->Owner());
    }
}

void Runtime::ForEachLoadedObject(const std::function<void(SceneObject&)>& fn, bool includeInactive) const {
    if (active_) CollectInScene(*active_, fn, includeInactive);
    CollectInScene(*persistent_, fn, includeInactive);
}

// ---- activation ---------------------------------------------------------

void Runtime::UpdateActive(SceneObject& o, bool parentActive) {
    if (!o.IsAlive() || !o.live_) return;
    const bool now = parentActive && o.activeSelf_;
    if (now != o.activeInHierarchy_) {
        o.activeInHierarchy_ = now;
        if (now) {
            // Each component is created, then enabled, before the next one.
            for (size_t i = 0; i < o.components_.size(); ++i) {
                Component& c = *o.components_[i];
                if (!c.IsAlive() || c.IsDestroyRequested()) continue;
                EnsureCreated(c);
                if (c.enabled_ && o.activeInHierarchy_ && !c.enabledNotified_ && c.IsAlive()) NotifyEnable(c);
                if (!o.activeInHierarchy_) break;  // a moment deactivated the object again
            }
        } else {
            for (size_t i = 0; i < o.components_.size(); ++i) {
                Component& c = *o.components_[i];
                if (c.enabledNotified_) NotifyDisable(c);
                if (Behaviour* b = AsBehaviour(c)) b->StopAllRoutines();
            }
        }
    }
    // Children read the state the object has now (a moment may have changed
    // it), from a copy of the list, as a moment may also move them.
    ForEachOfCopy(o.node_.Children(), [&](SceneNode* k) { UpdateActive(k->Owner(), o.activeInHierarchy_); });
}

void Runtime::EnsureCreated(Component& c) {
    if (c.created_) return;
    c.created_ = true;
    auto list = [&](size_t which) {
        ComponentListEntry& entry = lists_[which];
        c.listSlots_[which] = static_cast<int32_t>(entry.items.size());
        entry.items.push_back(&c);
        if (const uint8_t bit = IdleBitOf(which)) entry.idle.push_back((c.idleMoments_ & bit) != 0);
    };
    list(AllCreated);
    if (HasFrameMoment(c.frameMoments_, FrameMoment::PhysicsStep)) list(PhysicsStepList);
    if (HasFrameMoment(c.frameMoments_, FrameMoment::Frame)) list(FrameList);
    if (HasFrameMoment(c.frameMoments_, FrameMoment::Gui)) list(GuiList);
    Invoke(c, "OnCreate", [&] { c.OnCreate(); });
}

uint8_t Runtime::IdleBitOf(size_t list) {
    switch (list) {
        case PhysicsStepList: return static_cast<uint8_t>(FrameMoment::PhysicsStep);
        case FrameList: return static_cast<uint8_t>(FrameMoment::Frame);
        case GuiList: return static_cast<uint8_t>(FrameMoment::Gui);
        default: return 0;
    }
}

void Runtime::OnMomentIdleChanged(Component& c) {
    for (size_t which = PhysicsStepList; which < ListCount; ++which) {
        const int32_t slot = c.listSlots_[which];
        if (slot < 0) continue;
        lists_[which].idle[static_cast<size_t>(slot)] = (c.idleMoments_ & IdleBitOf(which)) != 0;
    }
}

void Runtime::NotifyEnable(Component& c) {
    // Set first, so that if OnEnable disables the component, OnEnabledChanged sees it as enabled
    // and sends OnDisable.
    c.enabledNotified_ = true;
    Invoke(c, "OnEnable", [&] { c.OnEnable(); });
    // A component switched off and on again before RunPendingStarts is still queued only once.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(Ref<Component>(&c));
    }
}

void Runtime::NotifyDisable(Component& c) {
    // Cleared first, so a change made inside OnDisable does not send it a second time.
    c.enabledNotified_ = false;
    Invoke(c, "OnDisable", [&] { c.OnDisable(); });
}

void Runtime::OnComponentAttached(Component& c) {
    SceneObject& o = c.Owner();
    // On an inactive object nothing happens yet; UpdateActive creates the component once the
    // object becomes active.
    if (!o.live_ || !o.activeInHierarchy_) return;
    EnsureCreated(c);
    if (c.enabled_ && o.activeInHierarchy_ && !c.enabledNotified_ && c.IsAlive()) NotifyEnable(c);
}

void Runtime::OnActiveChanged(SceneObject& o) {
    if (!o.live_) return;
    const SceneNode* p = o.node_.Parent();
    // A root counts as having an active parent.
    UpdateActive(o, !p || p->Owner().activeInHierarchy_);
}

void Runtime::OnEnabledChanged(Component& c) {
    SceneObject& o = c.Owner();
    if (!o.live_ || !o.activeInHierarchy_ || c.IsDestroyRequested()) return;
    EnsureCreated(c);
    // Comparing the flag with what was last notified means that setting the same value again sends
    // nothing.
    if (c.enabled_ && !c.enabledNotified_)
        NotifyEnable(c);
    else if (!c.enabled_ && c.enabledNotified_)
        NotifyDisable(c);
}

// ---- destruction --------------------------------------------------------

void Runtime::UnlistComponent(Component& c) {
    for (size_t which = 0; which < ListCount; ++which) {
        const int32_t slot = c.listSlots_[which];
        auto& items = lists_[which].items;
        if (slot >= 0 && static_cast<size_t>(slot) < items.size() && items[static_cast<size_t>(slot)] == &c) {
            items[static_cast<size_t>(slot)] = nullptr;
            ComponentListEntry& list = lists_[which];
            if (list.holes == 0 || static_cast<size_t>(slot) < list.firstHole) list.firstHole = static_cast<size_t>(slot);
            ++list.holes;
        }
        c.listSlots_[which] = -1;
    }
}

void Runtime::DestroyComponentNow(Component& c) {
    if (!c.IsAlive()) return;
    if (c.enabledNotified_) NotifyDisable(c);
    if (Behaviour* b = AsBehaviour(c)) b->StopAllRoutines();
    if (c.created_) Invoke(c, "OnDestroy", [&] { c.OnDestroy(); });
    if (Behaviour* b = AsBehaviour(c)) b->StopAllRoutines();  // started in OnDisable/OnDestroy
    UnlistComponent(c);
    c.MarkDead();
}

Behaviour* Runtime::AsBehaviour(Component& c) { return c.behaviour_ ? static_cast<Behaviour*>(&c) : nullptr; }

void Runtime::DestroyObjectNow(SceneObject& o, bool detachFromParent) {
    if (!o.IsAlive()) return;
    if (o.pooledFrom_ && !tearingDown_ && !unloadingScene_ && pool_->Park(o)) return;
    o.MarkDestroyRequested();
    // Its components lie all over the heap, and each is read below in turn:
    // ask for their first lines now, while the children go first.
    for (const auto& c : o.components_) PrefetchBytes(c.get(), 2 * kCacheLineBytes);
    // Children first. Index walk, repeated while it finds a live child: a
    // moment may add or move children meanwhile, and every child still
    // attached is freed with this object.
    for (bool again = true; again;) {
        again = false;
        const auto& kids = o.node_.Children();
        for (size_t i = 0; i < kids.size(); ++i) {
            SceneObject& k = kids[i]->Owner();
            if (!k.IsAlive()) continue;
            DestroyObjectNow(k, false);
            again = true;
        }
    }
    // Index loops: a moment may add components to the object being torn down.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.IsAlive() && c.enabledNotified_) NotifyDisable(c);
        if (Behaviour* b = AsBehaviour(c)) b->StopAllRoutines();
    }
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.IsAlive() && c.created_) Invoke(c, "OnDestroy", [&c] { c.OnDestroy(); });
    }
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (Behaviour* b = AsBehaviour(c)) b->StopAllRoutines();
        UnlistComponent(c);
        c.MarkDead();
    }
    o.activeInHierarchy_ = false;
    o.MarkDead();
    if (o.scene_) o.scene_->RemoveRoot(o);
    if (detachFromParent) freeQueue_.push_back(&o);
}

// Frees the destroyed subtrees in one pass: the queued objects leave their
// (surviving) parents with one sweep per parent, then each subtree is freed
// children first. Cost follows the number of freed objects.
void Runtime::FreeDestroyedObjects() {
    if (freeQueue_.empty()) return;
    std::vector<SceneObject*> queue;
    // Swapped out so that anything torn down while this runs is queued afresh instead of changing
    // the list being walked.
    std::swap(queue, freeQueue_);
    std::vector<SceneObject*> order;
    std::swap(order, freeScratch_);  // kept for its capacity
    // The first sweep of a parent takes all its marked children, so a parent
    // shared by many queued objects is swept once.
    for (SceneObject* x : queue) x->node_.MarkForUnlink();
    for (SceneObject* x : queue)
        if (SceneNode* p = x->node_.Parent()) p->UnlinkMarkedChildren();
    for (SceneObject* root : queue) {
        order.clear();
        order.push_back(root);
        // The list grows while it is walked, parents ahead of their children. Root R with children
        // A and B, and C under A, gives R, A, B, C, which the reverse walk below frees as C, B, A,
        // R.
        for (size_t i = 0; i < order.size(); ++i)
            for (SceneNode* k : order[i]->node_.Children()) order.push_back(&k->Owner());
        for (SceneObject* x : order) x->node_.ReleaseChildren();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            SceneObject* x = *it;
            const long idx = x->registryIndex_;
            // The slot must really hold x, or moving out of it would free a different object.
            if (idx < 0 || static_cast<size_t>(idx) >= objects_.size() || objects_[idx].get() != x) continue;
            std::unique_ptr<SceneObject> owned = std::move(objects_[idx]);
            // The last object fills the gap: removing index 2 of 6 moves index 5 to 2. This avoids
            // shifting the rest but does not keep objects_ in creation order.
            if (static_cast<size_t>(idx) != objects_.size() - 1) {
                objects_[idx] = std::move(objects_.back());
                objects_[idx]->registryIndex_ = idx;
            }
            objects_.pop_back();
            // Destroyed only after the registry and the moved object's index agree again.
            owned.reset();
        }
    }
    order.clear();
    std::swap(order, freeScratch_);
    queue.clear();
    if (freeQueue_.empty()) std::swap(queue, freeQueue_);  // keep the capacity too
}

void Runtime::FlushDestroys() {
    // Moments run here may request more destructions: repeat (bounded).
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        std::vector<Ref<Object>> queue;
        // Requests made by the moments below land in the emptied destroyQueue_ and form the next
        // round; what remains after 16 rounds waits for the next flush.
        std::swap(queue, destroyQueue_);
        for (const Ref<Object>& r : queue) {
            Object* obj = r.Get();
            if (!obj) continue;  // gone already (a parent took it along)
            if (auto* so = dynamic_cast<SceneObject*>(obj)) {
                DestroyObjectNow(*so, true);
            } else if (auto* c = dynamic_cast<Component*>(obj)) {
                SceneObject& owner = c->Owner();
                // The owner lives on, so unlike an object's components this one is erased from the
                // owner's list here, and the version records the change.
                DestroyComponentNow(*c);
                auto& comps = owner.components_;
                comps.erase(std::remove_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; }),
                            comps.end());
                ++owner.componentsVersion_;
            }
        }
        FreeDestroyedObjects();
        queue.clear();
        if (destroyQueue_.empty()) std::swap(queue, destroyQueue_);  // keep the capacity
    }
    FreeDestroyedObjects();  // also what was torn down outside the queue (a pool's stale copy)
}

void Runtime::CompactComponentLists() {
    for (size_t which = 0; which < ListCount; ++which) {
        ComponentListEntry& list = lists_[which];
        if (list.holes == 0 || list.holes * 8 < list.items.size()) continue;
        const bool marks = IdleBitOf(which) != 0;
        size_t w = list.firstHole;
        for (size_t r = list.firstHole; r < list.items.size(); ++r) {
            Component* c = list.items[r];
            if (!c) continue;
            c->listSlots_[which] = static_cast<int32_t>(w);
            if (marks) list.idle[w] = list.idle[r];
            list.items[w++] = c;
        }
        list.items.resize(w);
        if (marks) list.idle.resize(w);
        list.holes = 0;
        list.firstHole = 0;
    }
}

// Calls a moment on the started, enabled components of one list, in creation
// order, passing over those that said the moment is idle without reading
// them. Components created meanwhile join the list's end and wait for the
// next pass.
template <class F>
void Runtime::ForEachListed(size_t list, const char* moment, F&& call) {
    ComponentListEntry& entry = lists_[list];
    const size_t n = entry.items.size();
    // Components lie all over the heap: ask for one a few visits on while
    // this one runs. Every-frame moments mostly move or turn their own node
    // (a label facing the camera, a fighter stepping to its target), so on
    // that list the walk asks further on for the component and, once it
    // has come, for its node's pose line (what moving or turning it reads
    // and writes; the matrix is the renderer's to read). The physics-step
    // moments mostly read their own fields: asking for their nodes too only
    // cost them.
    const bool nodes = list == FrameList;
    const size_t ahead = nodes ? 8 : 4;
    constexpr size_t kNodeAhead = 4;
    // The slots of the next visits (not idle when the scan passed them), in
    // order: `ahead` of them beyond the current slot are asked for. A slot
    // that turns idle or busy meanwhile is still read as it is when the
    // walk reaches it; the asking ahead is only a little off for it.
    constexpr size_t kRing = 8;
    static_assert((kRing & (kRing - 1)) == 0);
    size_t ring[kRing];
    size_t head = 0, queued = 0, scan = 0, nodesFrom = 0;
    for (size_t i = 0; i < n; ++i) {
        while (queued > 0 && ring[head] <= i) {
            head = (head + 1) & (kRing - 1);
            --queued;
        }
        if (scan <= i) scan = i + 1;
        for (; queued < ahead && scan < n; ++scan) {
            if (entry.idle[scan]) continue;
            if (const Component* next = entry.items[scan]) {
                __builtin_prefetch(next);
                ring[(head + queued++) & (kRing - 1)] = scan;
            }
        }
        if (nodes && queued >= kNodeAhead) {
            const size_t s = ring[(head + kNodeAhead - 1) & (kRing - 1)];
            if (s >= nodesFrom) {
                nodesFrom = s + 1;
                if (const Component* next = entry.items[s]; next && next->owner_) next->owner_->Node().PrefetchLocalPose();
            }
        }
        if (entry.idle[i]) continue;
        Component* c = entry.items[i];
        if (c && c->started_ && c->enabledNotified_) Invoke(*c, moment, [&] { call(*c); });
    }
}

// ---- frame --------------------------------------------------------------

void Runtime::RunPendingStarts() {
    // Components enabled during this step start next frame. Both lists keep
    // their room from frame to frame.
    std::vector<Ref<Component>>& queue = startScratch_;
    // Emptied before the swap, so startQueue_ receives an empty list that still has its capacity.
    queue.clear();
    std::swap(queue, startQueue_);
    for (const Ref<Component>& r : queue) {
        Component* c = r.Get();
        if (!c) continue;
        // Cleared before the tests, so that NotifyEnable can queue a component skipped here as
        // disabled.
        c->startQueued_ = false;
        if (c->started_ || c->IsDestroyRequested()) continue;
        if (!c->enabledNotified_) continue;  // queued again when re-enabled
        // Set before OnStart, so toggling the component there does not queue it again.
        // ForEachListed accepts it from now on, and its first OnFrame can follow in the same
        // frame.
        c->started_ = true;
        Invoke(*c, "OnStart", [&] { c->OnStart(); });
    }
}

// Physics comes before the pending starts, so a component started in this frame gets its first
// OnPhysicsStep in a later one.
void Runtime::Step(float unscaledDeltaTime) {
    using Clock = std::chrono::steady_clock;
    // Read once, so switching profiling from a moment takes effect with the next frame and does
    // not leave this one half measured.
    const bool profiling = profiling_;
    const auto mark = [profiling] { return profiling ? Clock::now() : Clock::time_point{}; };
    // Adds the time since `from` to `into` and returns now.
    const auto lap = [profiling](Clock::time_point from, double& into) {
        if (!profiling) return from;
        const Clock::time_point now = Clock::now();
        into += std::chrono::duration<double>(now - from).count();
        return now;
    };
    if (profiling) {
        profile_ = FrameProfile{};
        for (auto& e : subsystems_) e.seconds = 0;
    }
    const Clock::time_point frameStart = mark();
    // One subsystem hook, timed into its entry (found again by pointer when
    // the hook added a subsystem before it); skipped when the subsystem's
    // type does not override it.
    const auto hook = [&](size_t k, SubsystemHook which, const char* context, auto&& call) {
        if (!HasSubsystemHook(subsystems_[k].hooks, which)) return;
        Subsystem* sys = subsystems_[k].system.get();
        const Clock::time_point t0 = mark();
        const Subsystem* outer = inHook_;
        // Tells CountOutsideHooks whose time is running. The outer value is put back rather than
        // cleared, so a nested hook leaves the enclosing one in place.
        inHook_ = sys;
        InvokeGuarded(context, [&] { call(*sys); });
        inHook_ = outer;
        if (!profiling) return;
        const double d = std::chrono::duration<double>(Clock::now() - t0).count();
        profile_.subsystems += d;
        if (k < subsystems_.size() && subsystems_[k].system.get() == sys) {
            subsystems_[k].seconds += d;
            return;
        }
        for (auto& e : subsystems_)
            if (e.system.get() == sys) e.seconds += d;
    };

    time_.BeginFrame(unscaledDeltaTime);
    // Must come before pointer_.BeginFrame, which folds the queued events into the frame's state.
    if (recorder_) recorder_->RecordFrame(time_.FrameCount(), time_.UnscaledDeltaTime(), pointer_.Queued());

    // 1. physics steps
    const int steps = time_.TakeDuePhysicsSteps();
    for (int s = 0; s < steps; ++s) {
        time_.SetInPhysicsStep(true);
        const Clock::time_point t0 = mark();
        ForEachListed(PhysicsStepList, "OnPhysicsStep", [](Component& c) { c.OnPhysicsStep(); });
        lap(t0, profile_.physicsMoments);
        // Components go first in each step, so subsystems work with what OnPhysicsStep has just
        // set.
        for (size_t k = 0; k < subsystems_.size(); ++k)
            hook(k, SubsystemHook::PhysicsStep, "physics step", [&](Subsystem& sys) { sys.OnPhysicsStep(time_.FixedDeltaTime()); });
        time_.SetInPhysicsStep(false);
    }

    // 2. input
    pointer_.BeginFrame();
    for (size_t k = 0; k < subsystems_.size(); ++k) hook(k, SubsystemHook::Input, "input", [](Subsystem& sys) { sys.OnInput(); });

    // 3. first-frame moments
    Clock::time_point t = mark();
    RunPendingStarts();
    t = lap(t, profile_.firstFrames);

    // 4. every-frame moments, in scene order
    ForEachListed(FrameList, "OnFrame", [](Component& c) { c.OnFrame(); });
    t = lap(t, profile_.frameMoments);

    // 5. routines
    routines_->Update();
    lap(t, profile_.routines);

    // 6. agents, animators, tweens
    for (size_t k = 0; k < subsystems_.size(); ++k)
        hook(k, SubsystemHook::LateFrame, "late frame", [&](Subsystem& sys) { sys.OnLateFrame(time_.DeltaTime()); });

    // 7. rendering, then the GUI pass
    for (size_t k = 0; k < subsystems_.size(); ++k) hook(k, SubsystemHook::Render, "render", [](Subsystem& sys) { sys.OnRender(); });
    for (size_t k = 0; k < subsystems_.size(); ++k) hook(k, SubsystemHook::GuiBegin, "gui begin", [](Subsystem& sys) { sys.OnGuiBegin(); });
    t = mark();
    ForEachListed(GuiList, "OnGui", [](Component& c) { c.OnGui(); });
    lap(t, profile_.guiMoments);
    // In reverse, so the GUI passes nest: begun A, B and ended B, A.
    for (size_t k = subsystems_.size(); k-- > 0;) hook(k, SubsystemHook::GuiEnd, "gui end", [](Subsystem& sys) { sys.OnGuiEnd(); });

    // 8. end of frame
    t = mark();
    FlushDestroys();
    CompactComponentLists();
    if (!pendingLoads_.empty()) {
        // The last request of the frame wins; earlier ones complete with it.
        auto loads = std::move(pendingLoads_);
        // A moved-from vector need not be empty. Loads requested while this one runs collect here
        // for the next frame.
        pendingLoads_.clear();
        const std::string name = loads.back().name;
        bool ok = true;
        try {
            // A failure while reading or building throws before the old scene is touched; it is
            // logged and reported through failed_.
            LoadSceneNow(name);
        } catch (const std::exception& e) {
            ok = false;
            log_.Exception(e, "loading scene " + name);
        }
        // Needed again, as replacing the scene has nulled the old components' entries.
        CompactComponentLists();
        for (auto& l : loads) {
            // Set before the callbacks, which can then read the outcome.
            l.op->done_ = true;
            l.op->failed_ = !ok;
            for (auto& fn : l.op->completed_) InvokeGuarded("scene load completed", fn);
        }
    }
    lap(t, profile_.endOfFrame);
    for (size_t k = 0; k < subsystems_.size(); ++k) hook(k, SubsystemHook::EndFrame, "end of frame", [](Subsystem& sys) { sys.OnEndFrame(); });
    lap(frameStart, profile_.total);
}

// Credits a subsystem with work done outside its own hooks. Within another subsystem's hook, whose
// timer includes that work, the same time is taken off there: a 5 ms hook that spends 2 ms in
// another subsystem ends up as 3 and 2. Inside its own hook nothing is added, as the hook's timer
// already covers it.
void Runtime::CountOutsideHooks(const Subsystem& system, double seconds) {
    if (!profiling_ || inHook_ == &system) return;
    for (auto& e : subsystems_) {
        if (e.system.get() == &system) e.seconds += seconds;
        if (inHook_ && e.system.get() == inHook_) e.seconds -= seconds;
    }
}

double Runtime::SubsystemSeconds(std::type_index type) const {
    for (const auto& e : subsystems_)
        if (e.type == type) return e.seconds;
    return 0.0;
}

void Runtime::SetAppPaused(bool paused) {
    if (appPaused_ == paused) return;
    appPaused_ = paused;
    auto& items = lists_[AllCreated].items;
    // Fixed before the loop, so components created by an OnAppPause are not told of this change.
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = items[i];
        // Only the object's activity is tested, so disabled components on active objects are told
        // as well.
        if (c && c->IsAlive() && c->Owner().IsActiveInTree())
            Invoke(*c, "OnAppPause", [c, paused] { c->OnAppPause(paused); });
    }
}

// ---- subsystems ---------------------------------------------------------

Subsystem* Runtime::FindSubsystemByType(std::type_index t) const {
    // Matches the exact type it was added under; asking for a base class finds nothing.
    for (auto& e : subsystems_)
        if (e.type == t) return e.system.get();
    return nullptr;
}

Subsystem& Runtime::AddSubsystem(std::type_index t, std::unique_ptr<Subsystem> s, uint8_t hooks) {
    Subsystem& ref = *s;
    const int order = ref.Order();
    // Inserting before the first larger order keeps the vector sorted, with equals in order of
    // addition: a new 10 among 0, 10, 20 lands after the old 10.
    auto it = std::find_if(subsystems_.begin(), subsystems_.end(),
                           [order](const SubsystemEntry& e) { return e.system->Order() > order; });
    subsystems_.insert(it, SubsystemEntry{t, std::move(s), hooks});
    return ref;
}

}  // namespace platform
