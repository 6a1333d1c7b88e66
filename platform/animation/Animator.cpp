/*
 * Plays an AnimationController on a scene object: it keeps parameter values, advances the current
 * state and any state being faded into, fires clip events and writes the blended pose to the
 * nodes. AnimationSystem::OnLateFrame calls Update on each registered animator, which moves time,
 * fires events, finishes a fade or takes a transition, then ends in ApplyPose. Scripts and event
 * receivers run in the middle of this and may destroy, disable or rebind the animator, so calls
 * into them are followed by a Guard check before members are touched again. Bind must have run for
 * the current controller before a pose is sampled.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/ClipTime.h"
#include "platform/animation/StateScript.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Prefetch.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

namespace {
// One bit per property, so that a node's moved properties form a mask. Bind compares two such
// masks to tell whether a clip moves everything that the controller moves on a node.
constexpr uint8_t kPosition = 1, kRotation = 2, kScale = 4;

uint8_t Bit(AnimationTrack::Property p) {
    switch (p) {
        case AnimationTrack::Property::Position: return kPosition;
        case AnimationTrack::Property::Rotation: return kRotation;
        case AnimationTrack::Property::Scale: return kScale;
    }
    return 0;
}
}  // namespace

// Stack record of a call into outside code. The animator's destructor marks
// every live guard, so the caller can stop without touching freed memory;
// holding no shared reference keeps updates free of reference counting.
// GCC cannot see that the destructor unlinks the guard whenever the animator
// still exists.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
// Guards nest like the calls that create them: guard_ points at the innermost one and outer links
// to the one around it. Each remembers the generation at its creation, so a change of controller
// deep inside a nested call stops the outer callers too.
struct Animator::Guard {
    explicit Guard(Animator& a) : animator(&a), outer(a.guard_), generation(a.generation_) { a.guard_ = this; }
    ~Guard() {
        // Once gone is set the animator's memory is no longer valid, so the list is unlinked only
        // while the animator still exists.
        if (!gone) animator->guard_ = outer;
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    // Destroyed, restarted or taken out of the animation system meanwhile.
    bool Stopped() const { return gone || animator->generation_ != generation; }

    Animator* animator;
    Guard* outer;
    uint64_t generation;
    bool gone = false;
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {
// Warning keys, one space per kind of warning.
enum class WarningKind : uint64_t { Parameter = 1, Receiver, Track, State, Passes };
// The kind sits in the top byte, extra from bit 32 and value in the low 32 bits, so extra must
// stay below 2^24 to keep out of the kind. For example Parameter (1) with extra 1 and value 7
// gives 0x0100000100000007.
uint64_t Key(WarningKind kind, uint32_t value, uint32_t extra = 0) {
    return (static_cast<uint64_t>(kind) << 56) ^ (static_cast<uint64_t>(extra) << 32) ^ value;
}
}  // namespace

Animator::Animator() = default;

Animator::~Animator() {
    // Marks the whole chain, not just the innermost guard, because each caller still on the stack
    // tests its own guard when control returns to it.
    for (Guard* g = guard_; g; g = g->outer) g->gone = true;
}

// The first enable binds the controller held in controllerRef_. Enabling again after a disable
// sets the same controller anew, so playback, parameters and scripts start over. When a controller
// was set before the first enable, neither branch runs and the parameter values given since then
// are kept.
void Animator::OnEnable() {
    if (!bound_)
        SetController(controllerRef_.Get());
    else if (disabled_)
        SetController(controller_);
    disabled_ = false;
    GetRuntime().GetSubsystem<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
    disabled_ = true;
    // Remove also raises the generation, which stops an Update of this animator that is still on
    // the stack. The nodes keep their last pose here; it is released when a controller is next
    // set.
    if (auto* s = GetRuntime().FindSubsystem<AnimationSystem>()) s->Remove(*this);
}

// FirstTime records the key, so it is asked last: without an owner nothing can be logged, and the
// key must stay unused for an animator that can log it.
bool Animator::FirstWarning(uint64_t key) const { return controller_ && HasOwner() && controller_->FirstTime(key); }

// Puts back only the properties that some clip moves, leaving the others as the game set them.
// This has to come before Bind, which takes the nodes' present transforms as base poses and would
// otherwise take an animated pose for the rest pose.
void Animator::ReleasePose() {
    for (NodeBinding& b : nodes_) {
        if (!b.node) continue;
        SceneNode& n = b.node->Node();
        if (b.animated & kPosition) n.SetLocalPosition(b.basePosition);
        if (b.animated & kRotation) n.SetLocalRotation(b.baseRotation);
        if (b.animated & kScale) n.SetLocalScale(b.baseScale);
    }
    nodes_.clear();
    tracks_.clear();
}

void Animator::SetController(AnimationController* controller) {
    // Raised before anything is torn down, so every guard now on the stack reports Stopped and its
    // caller leaves without using the old states, scripts or indices.
    ++generation_;
    controller_ = controller;
    controllerRef_ = Ref<AnimationController>(controller);
    bound_ = true;
    current_ = next_ = -1;
    started_ = false;
    time_ = nextTime_ = 0.0;
    fadeElapsed_ = fadeDuration_ = 0.0f;
    values_.clear();
    for (auto& perState : scripts_) perState.clear();  // the lists keep their room
    receiversValid_ = false;
    // Poses of the old controller's nodes go back to where they were.
    ReleasePose();
    // With a null controller the animator counts as bound but idle: Update, Play and the parameter
    // calls all return early.
    if (!controller_) return;
    values_.reserve(controller_->Parameters().size());
    for (const AnimatorParameter& p : controller_->Parameters()) values_.push_back(p.defaultValue);
    Bind();
    // Own script instances per state.
    scripts_.resize(controller_->States().size());
    // scripts_ runs parallel to the controller's states, and each animator gets its own instances,
    // so scripts can hold per-animator data. A script type that is not registered is skipped and
    // the state works without it.
    for (size_t s = 0; s < controller_->States().size(); ++s) {
        for (const AnimatorStateDef::Script& entry : controller_->States()[s].scripts) {
            const auto* factory = StateScriptRegistry::Find(entry.type);
            if (!factory) continue;
            std::unique_ptr<StateScript> script = (*factory)();
            if (!entry.fields.empty()) {
                LoadContext ctx(&GetRuntime(), controller_->SourceFile());
                detail::ReadRecord(StateScriptRegistry::TypeOf(entry.type), script.get(), entry.fields, ctx);
            }
            scripts_[s].push_back(std::move(script));
        }
    }
}

// Swaps controllers while keeping what they share: parameter values matched by id and kind, and
// the playing state matched by name, at the same normalised time. The old states get their exit
// calls first, then the new state gets its enter call.
void Animator::ReplaceController(AnimationController* controller) {
    // Values of the parameters both controllers have (same name and kind).
    std::vector<std::pair<AnimatorParameter, double>> carried;
    // The parameter descriptions are copied along with the values, since SetController clears
    // values_ and lets go of the old controller, after which the indices mean something else.
    if (controller_)
        for (size_t i = 0; i < values_.size(); ++i) carried.emplace_back(controller_->Parameters()[i], values_[i]);
    // Reads controller_ when it is called, so it must run after SetController. Parameters without
    // a match keep the new controller's defaults.
    auto restore = [&] {
        for (const auto& [p, v] : carried) {
            const int i = controller_ ? controller_->FindParameter(p.id) : -1;
            if (i >= 0 && controller_->Parameters()[static_cast<size_t>(i)].kind == p.kind)
                values_[static_cast<size_t>(i)] = v;
        }
    };
    if (!controller_ || !started_ || current_ < 0 || !controller) {
        SetController(controller);  // nothing playing yet: start as usual
        restore();
        return;
    }
    // Where play goes on: the state being faded into, else the current one.
    const int from = next_ >= 0 ? next_ : current_;
    // Position and name are taken before the exit calls and SetController, which reset the times
    // and replace the states they are read from.
    const AnimatorStateInfo info = Info(from, next_ >= 0 ? nextTime_ : time_);
    const std::string stateName = controller_->States()[static_cast<size_t>(from)].name;

    Guard guard(*this);
    const int leavingNext = next_;
    // The fade is cancelled before its scripts hear of the exit, so a script that asks for
    // NextState no longer sees the state being left.
    next_ = -1;
    if (leavingNext >= 0) {
        CallScripts(leavingNext, false);
        if (guard.Stopped()) return;
    }
    CallScripts(current_, false);
    if (guard.Stopped()) return;

    SetController(controller);
    // SetController above raised the generation itself. Without taking on the new value the guard
    // would report Stopped at the next check, and the new state would be left without its first
    // pose.
    guard.generation = generation_;
    restore();
    const int same = controller_->FindState(stateName);
    if (same < 0) return;  // the default state is entered at the next update
    started_ = true;
    current_ = same;
    const AnimatorStateDef& def = controller_->States()[static_cast<size_t>(same)];
    const double length = def.clip >= 0 ? controller_->Clips()[static_cast<size_t>(def.clip)].length : 0.0;
    // The normalised time is carried over, not the seconds: 0.5 s into a 2 s clip is 0.25, which
    // becomes 1 s in a 4 s clip. A state without a clip resumes at 0.
    time_ = static_cast<double>(info.normalizedTime) * length;
    // Play goes on rather than starts, so an event lying exactly on the resumed time is not fired.
    fresh_ = false;
    CallScripts(same, true);
    if (guard.Stopped()) return;
    ApplyPose();
}

// Finds the nodes again, for example after the hierarchy below the animator changed. State, time
// and parameters stay as they are; releasing the old pose first lets Bind record true base poses.
void Animator::Rebind() {
    ReleasePose();
    receiversValid_ = false;
    if (!controller_) return;
    Bind();
    ApplyPose();
}

void Animator::Bind() {
    const auto& clips = controller_->Clips();
    size_t tracks = clips.size() + 1;
    for (const AnimationClip& clip : clips) tracks += clip.tracks.size();
    tracks_.reserve(tracks);
    nodes_.reserve(tracks - clips.size() - 1);  // at most a node per track
    // tracks_ begins with one header per clip plus a closing one. A header's node is the index
    // where its clip's entries start, and its track is the number of base pose fills at their
    // head. The entries follow as node and track pairs, and a fill has track -1. A clip's entries
    // end where the next header's begin.
    tracks_.assign(clips.size() + 1, TrackBinding{0, 0});
    for (size_t c = 0; c < clips.size(); ++c) {
        tracks_[c].node = static_cast<int>(tracks_.size());
        for (size_t t = 0; t < clips[c].tracks.size(); ++t) {
            const AnimationTrack& track = clips[c].tracks[t];
            // An empty path means the animator's own node; other paths are looked up from there. A
            // track whose node is missing gets no pair, so sampling passes over it without a
            // check.
            SceneNode* node = track.path.empty() ? &Node() : Node().Find(track.path);
            if (!node) {
                // Once per controller and path: every copy of a model would repeat it.
                if (FirstWarning(Key(WarningKind::Track, static_cast<uint32_t>(AnimatorNameToId(track.path)))))
                    GetRuntime().GetLog().Warning("Animation clip '" + clips[c].name + "' moves '" + track.path +
                                                  "', which '" + Owner().Name() + "' does not have.");
                continue;
            }
            // A node moved by several tracks or clips gets a single binding, so its base pose is
            // recorded once and its pose slot is shared. The search is linear, which costs time at
            // binding but not per frame.
            int index = -1;
            for (size_t i = 0; i < nodes_.size(); ++i)
                if (nodes_[i].node.Raw() == &node->Owner()) index = static_cast<int>(i);
            if (index < 0) {
                NodeBinding b;
                b.node = Ref<SceneObject>(&node->Owner());
                b.basePosition = node->LocalPosition();
                b.baseRotation = node->LocalRotation();
                b.baseScale = node->LocalScale();
                nodes_.push_back(b);
                index = static_cast<int>(nodes_.size() - 1);
            }
            // Gathered over all clips, so animated says what any clip of this controller may move
            // on the node, whichever state is playing.
            nodes_[static_cast<size_t>(index)].animated |= Bit(track.property);
            tracks_.push_back({index, static_cast<int>(t)});
        }
    }
    tracks_[clips.size()].node = static_cast<int>(tracks_.size());

    // Then, ahead of each clip's pairs, the nodes it leaves (some moved
    // property of) at their base pose: a clip that moves all its nodes'
    // moved properties costs no copy of base poses.
    auto cover = [&](size_t c) {
        for (NodeBinding& n : nodes_) n.covered = 0;
        const auto& tracks = clips[c].tracks;
        for (int j = tracks_[c].node; j < tracks_[c + 1].node; ++j) {
            const TrackBinding& b = tracks_[static_cast<size_t>(j)];
            nodes_[static_cast<size_t>(b.node)].covered |= Bit(tracks[static_cast<size_t>(b.track)].property);
        }
    };
    size_t fills = 0;
    for (size_t c = 0; c < clips.size(); ++c) {
        cover(c);
        // covered holds a subset of the bits in animated, so a difference means this clip leaves
        // some property alone. That property must then come from the base pose, or it would be
        // read without having been written.
        const auto n = std::count_if(nodes_.begin(), nodes_.end(),
                                     [](const NodeBinding& b) { return b.covered != b.animated; });
        tracks_[c].track = static_cast<int>(n);
        fills += static_cast<size_t>(n);
    }
    if (fills == 0) return;
    // In place, from the last clip back: each clip's pairs move on by the
    // fills of the clips up to it.
    const size_t pairs = tracks_.size();
    // Say clip 0 moves A and B and clip 1 moves only A. The headers start at 3, 5 and 6, and clip
    // 1 needs one fill for B. The array grows from 6 to 7, A's pair moves from 5 to 6, B's fill
    // goes into 5, and the closing header becomes 7.
    tracks_.resize(pairs + fills);
    size_t shift = fills;
    for (size_t c = clips.size(); c-- > 0;) {
        const size_t begin = static_cast<size_t>(tracks_[c].node), end = static_cast<size_t>(tracks_[c + 1].node);
        // Has to run before this clip's pairs move, since it finds them through the header
        // positions that are still unshifted.
        cover(c);
        // Copied from the back because source and target ranges may overlap when the shift is
        // shorter than the clip's run of pairs.
        for (size_t j = end; j-- > begin;) tracks_[j + shift] = tracks_[j];
        shift -= static_cast<size_t>(tracks_[c].track);
        size_t w = begin + shift;
        for (size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].covered != nodes_[i].animated) tracks_[w++] = {static_cast<int>(i), -1};
        // By now shift counts the fills of the clips before c, so adding this clip's own gives its
        // new end. The header is changed only here, after both clips next to it have read the old
        // value.
        tracks_[c + 1].node += static_cast<int>(shift + static_cast<size_t>(tracks_[c].track));
    }
}

void Animator::SetEventReceiver(SceneObject* receiver) {
    eventReceiver_ = Ref<SceneObject>(receiver);
    receiversValid_ = false;
}

// ---- parameters ---------------------------------------------------------

int Animator::Param(int32_t id, AnimatorParameterKind kind, const char* what) const {
    // Returns the index into values_, or -1 when there is no controller or no parameter of that id
    // and kind. Setters then do nothing and getters give zero or false. The kind is part of the
    // warning key, so asking for one id as two wrong kinds warns for both.
    if (!controller_) return -1;
    const int i = controller_->FindParameter(id);
    if (i < 0 || controller_->Parameters()[static_cast<size_t>(i)].kind != kind) {
        if (FirstWarning(Key(WarningKind::Parameter, static_cast<uint32_t>(id), static_cast<uint32_t>(kind))))
            GetRuntime().GetLog().Warning(std::string("Animator on '") + Owner().Name() + "' has no " + what +
                                          " parameter with id " + std::to_string(id) + ".");
        return -1;
    }
    return i;
}

void Animator::SetBool(int32_t id, bool value) {
    const int i = Param(id, AnimatorParameterKind::Bool, "bool");
    if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1.0 : 0.0;
}
bool Animator::GetBool(int32_t id) const {
    const int i = Param(id, AnimatorParameterKind::Bool, "bool");
    return i >= 0 && values_[static_cast<size_t>(i)] != 0.0;
}
void Animator::SetFloat(int32_t id, float value) {
    const int i = Param(id, AnimatorParameterKind::Float, "float");
    if (i >= 0) values_[static_cast<size_t>(i)] = value;
}
float Animator::GetFloat(int32_t id) const {
    const int i = Param(id, AnimatorParameterKind::Float, "float");
    return i >= 0 ? static_cast<float>(values_[static_cast<size_t>(i)]) : 0.0f;
}
void Animator::SetInteger(int32_t id, int value) {
    const int i = Param(id, AnimatorParameterKind::Int, "int");
    if (i >= 0) values_[static_cast<size_t>(i)] = value;
}
int Animator::GetInteger(int32_t id) const {
    const int i = Param(id, AnimatorParameterKind::Int, "int");
    // Only whole int32 values are ever stored for ints.
    return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}
void Animator::SetTrigger(int32_t id) {
    const int i = Param(id, AnimatorParameterKind::Trigger, "trigger");
    // Stays set until a transition that tests it is taken or ResetTrigger is called; setting it
    // twice before that counts once.
    if (i >= 0) values_[static_cast<size_t>(i)] = 1.0;
}
void Animator::ResetTrigger(int32_t id) {
    const int i = Param(id, AnimatorParameterKind::Trigger, "trigger");
    if (i >= 0) values_[static_cast<size_t>(i)] = 0.0;
}

// ---- states -------------------------------------------------------------

double Animator::StateSpeed(int state) const {
    const AnimatorStateDef& s = controller_->States()[static_cast<size_t>(state)];
    double speed = static_cast<double>(s.speed) * speed_;
    if (s.speedParameter >= 0) speed *= values_[static_cast<size_t>(s.speedParameter)];
    // Zero times infinity gives NaN, which std::clamp lets through. Added to the state's time it
    // would stay there for good, so the state stands still instead.
    if (std::isnan(speed)) return 0.0;
    return std::clamp<double>(speed, -kMaxPlaybackSpeed, kMaxPlaybackSpeed);
}

AnimatorStateInfo Animator::Info(int state, double time) const {
    AnimatorStateInfo info;
    if (!controller_ || state < 0) return info;
    const AnimatorStateDef& s = controller_->States()[static_cast<size_t>(state)];
    info.shortNameId = s.shortNameId;
    info.fullPathId = s.fullPathId;
    // Divides the animator's own speed out again, so the state's speed with its parameter is
    // reported: state speed 2 at animator speed 0.5 plays at 1 but reads 2. At animator speed 0
    // the divisor is 1 and the result is 0.
    info.speed = static_cast<float>(StateSpeed(state) / (speed_ != 0.0f ? speed_ : 1.0f));
    if (s.clip >= 0) {
        const AnimationClip& clip = controller_->Clips()[static_cast<size_t>(s.clip)];
        info.length = clip.length;
        info.loop = clip.loop;
        // Not wrapped for looping clips: two and a half passes read as 2.5. Time before the start,
        // reached by playing backwards, reads as 0.
        info.normalizedTime = static_cast<float>(std::max(0.0, time) / clip.length);
    }
    return info;
}

AnimatorStateInfo Animator::CurrentState() const {
    // Before the first update no state has been entered, so the default state at time 0 is
    // reported, which is where play will begin.
    if (controller_ && current_ < 0) return Info(controller_->DefaultState(), 0.0);
    return Info(current_, time_);
}

AnimatorStateInfo Animator::NextState() const { return next_ >= 0 ? Info(next_, nextTime_) : CurrentState(); }

void Animator::CallScripts(int state, bool enter) {
    if (state < 0 || static_cast<size_t>(state) >= scripts_.size()) return;
    Guard guard(*this);
    const AnimatorStateInfo info = Info(state, state == current_ ? time_ : nextTime_);
    for (size_t i = 0; i < scripts_[static_cast<size_t>(state)].size(); ++i) {
        StateScript* script = scripts_[static_cast<size_t>(state)][i].get();
        GetRuntime().Invoke(*this, enter ? "OnStateEnter" : "OnStateExit", [&] {
            if (enter)
                script->OnStateEnter(*this, info);
            else
                script->OnStateExit(*this, info);
        });
        if (guard.Stopped()) return;  // destroyed, or the controller changed under us
    }
}

// Switches at once, without a fade. current_ still names the old state while its exit scripts run,
// and the change is dropped if one of them stops the guard. With fromStart there is no state to
// leave, so no exit call is made.
void Animator::Enter(int state, bool fromStart) {
    const int old = current_;
    Guard guard(*this);
    next_ = -1;
    if (!fromStart && old >= 0) {
        CallScripts(old, false);
        if (guard.Stopped()) return;
    }
    current_ = state;
    time_ = 0.0;
    // Makes the first step include its starting time, so an event at time 0 fires; later steps
    // leave their start out.
    fresh_ = true;
    CallScripts(state, true);
}

void Animator::Play(std::string_view name) {
    if (!controller_) return;
    const int s = controller_->FindState(name);
    if (s < 0) {
        if (FirstWarning(Key(WarningKind::State, static_cast<uint32_t>(AnimatorNameToId(name)))))
            GetRuntime().GetLog().Warning("Animator on '" + Owner().Name() + "' has no state '" + std::string(name) +
                                          "'.");
        return;
    }
    Guard guard(*this);
    // Keeps the next Update from entering the default state over the one chosen here.
    started_ = true;
    // A state being faded into has already had its enter call, so it gets an exit call before the
    // fade is dropped. Enter then does the same for the current state.
    if (next_ >= 0) {
        const int entering = next_;
        next_ = -1;
        CallScripts(entering, false);
        if (guard.Stopped()) return;
    }
    Enter(s, current_ < 0);
    if (guard.Stopped()) return;
    ApplyPose();
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    using M = AnimatorCondition::Mode;
    // All conditions must hold, and an empty list holds, which lets a transition depend on its
    // exit time alone. Triggers are only read here: if a later condition fails, the trigger stays
    // set for another try.
    for (const AnimatorCondition& c : t.conditions) {
        const double v = values_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case M::True:
            case M::Trigger: ok = v != 0.0; break;
            case M::False: ok = v == 0.0; break;
            case M::Greater: ok = v > c.value; break;
            case M::Less: ok = v < c.value; break;
            // Both sides are whole int32 values (checked at load and set as int).
            case M::Equals: ok = v == c.value; break;
            case M::NotEquals: ok = v != c.value; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::UpdateReceivers(SceneObject& receiver) {
    // The list is reused while the receiver is the same object with the same component version, so
    // a run of events does no lookup by method name.
    if (receiversValid_ && receiversOf_.Get() == &receiver && receiversVersion_ == receiver.ComponentsVersion())
        return;
    receivers_.clear();
    receiverStart_.clear();
    const auto& methods = controller_->EventMethods();
    const auto& comps = receiver.Components();
    receiverStart_.reserve(methods.size() + 1);
    receivers_.reserve(methods.size());  // mostly one each
    for (const std::string& name : methods) {
        // Receivers of all methods lie in one array, and those of method m fill receiverStart_[m]
        // up to receiverStart_[m + 1]. With one receiver for the first method and two for the
        // second the starts are 0, 1, 3; the entry added after the loop closes the last range.
        receiverStart_.push_back(static_cast<uint32_t>(receivers_.size()));
        for (const auto& c : comps) {
            if (!c->IsAlive()) continue;
            const TypeInfo* info = TypeRegistry::Instance().FindFor(*c);
            if (const MethodInfo* m = info ? info->FindMethod(name) : nullptr)
                receivers_.push_back({Ref<Component>(c.get()), m});
        }
    }
    receiverStart_.push_back(static_cast<uint32_t>(receivers_.size()));
    receiversOf_ = Ref<SceneObject>(&receiver);
    receiversVersion_ = receiver.ComponentsVersion();
    receiversValid_ = true;
    ++receiversEpoch_;
}

// Returns false only when the guard stopped and the caller must leave at once. An event that
// nobody receives is warned about and still returns true.
bool Animator::FireEvent(const AnimationClip& clip, const AnimationEvent& e, SceneObject& receiver, Guard& guard) {
    UpdateReceivers(receiver);
    const uint64_t epoch = receiversEpoch_;
    const size_t slot = static_cast<size_t>(e.methodIndex);
    bool received = false;
    for (uint32_t i = receiverStart_[slot]; i < receiverStart_[slot + 1]; ++i) {
        // An earlier receiver of the same event may have destroyed or disabled this one, so it is
        // checked right before its call.
        Component* c = receivers_[i].component.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        received = true;
        const MethodInfo* m = receivers_[i].method;
        GetRuntime().Invoke(*c, "animation event", [&] { m->call(m->self ? m->self(c) : c); });
        if (guard.Stopped()) return false;
        if (epoch != receiversEpoch_) break;  // a nested update rebuilt the list
    }
    if (!received)
        if (FirstWarning(Key(WarningKind::Receiver, static_cast<uint32_t>(e.methodIndex))))
            GetRuntime().GetLog().Warning("Animation event '" + e.method + "' of clip '" + clip.name +
                                          "' has no receiver on '" + receiver.Name() + "'.");
    return true;
}

// Fires the events passed on the way from one time to the other, in seconds since the state began.
// The start is excluded unless fromIncluded is set, so an event on the border of two steps fires
// once. Backward steps fire nothing. False means the animator was stopped and the caller must
// return.
bool Animator::FireEvents(int state, double from, double to, bool fromIncluded) {
    const AnimatorStateDef& s = controller_->States()[static_cast<size_t>(state)];
    if (s.clip < 0 || !(to >= from) || (to == from && !fromIncluded)) return true;
    const AnimationClip& clip = controller_->Clips()[static_cast<size_t>(s.clip)];
    if (clip.events.empty()) return true;
    SceneObject* receiver = eventReceiver_ ? eventReceiver_.Get() : &Owner();
    Guard guard(*this);
    if (clip.loop) {
        const double length = clip.length;
        for (const AnimationEvent& e : clip.events) {
            // Passes k with e.time + k * length in (from, to], or [from, to].
            const double q = (from - e.time) / length;
            // With length 1, an event at 0.5 and a step from 0.4 to 2.6, first is 0 and last is 2,
            // so it fires three times. Starting exactly on 0.5 gives first 1, or 0 when the start
            // is included.
            const double first = fromIncluded ? std::ceil(q) : std::floor(q) + 1.0;
            const double last = std::floor((to - e.time) / length);
            if (!(last >= first)) continue;
            double passes = last - first + 1.0;
            // Also bounds an infinite count before it is converted to int, which could not hold
            // it.
            if (!(passes <= kMaxEventPassesPerUpdate)) {
                if (FirstWarning(Key(WarningKind::Passes, static_cast<uint32_t>(s.clip))))
                    GetRuntime().GetLog().Warning("Animation clip '" + clip.name + "' passes its events more than " +
                                                  std::to_string(kMaxEventPassesPerUpdate) +
                                                  " times in one update; the rest are skipped.");
                passes = kMaxEventPassesPerUpdate;
            }
            for (int k = 0; k < static_cast<int>(passes); ++k)
                if (!FireEvent(clip, e, *receiver, guard)) return false;
        }
    } else {
        // Time runs on past the end of a clip that does not loop. Capping the range at the length
        // means that nothing fires once the end is behind.
        const double end = std::min<double>(to, clip.length);
        for (const AnimationEvent& e : clip.events)
            if ((e.time > from || (fromIncluded && e.time == from)) && e.time <= end)
                if (!FireEvent(clip, e, *receiver, guard)) return false;
    }
    return true;
}

void Animator::Update(float dt) {
    // Written as !(dt >= 0) so that NaN is turned away along with negative steps; infinity would
    // ruin the times for good.
    if (!controller_ || !HasOwner() || !(dt >= 0.0f) || !std::isfinite(dt)) return;
    Guard guard(*this);
    if (!started_) {
        started_ = true;
        Enter(controller_->DefaultState(), true);
        if (guard.Stopped()) return;
    }
    if (current_ < 0) return;

    const double t0 = time_;
    const bool fresh = fresh_;
    // Cleared before the events run, because one of them may call Play, which sets the flag again
    // for the state it enters.
    fresh_ = false;
    time_ += dt * StateSpeed(current_);
    if (!FireEvents(current_, t0, time_, fresh) || guard.Stopped()) return;

    // While a fade runs both states advance and fire events, and no transition is considered until
    // it has finished.
    if (next_ >= 0) {
        const double n0 = nextTime_;
        const bool nextFresh = nextFresh_;
        nextFresh_ = false;
        nextTime_ += dt * StateSpeed(next_);
        if (!FireEvents(next_, n0, nextTime_, nextFresh) || guard.Stopped()) return;
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeDuration_) {
            const int leaving = current_;
            // The new state takes over before the exit scripts run, so they already see it as the
            // current one. It carries on from the time it reached during the fade.
            current_ = next_;
            time_ = nextTime_;
            fresh_ = nextFresh_;
            next_ = -1;
            CallScripts(leaving, false);
            if (guard.Stopped()) return;
        }
    } else {
        const auto& states = controller_->States();
        const AnimatorStateDef& cur = states[static_cast<size_t>(current_)];
        const AnimationClip* clip = cur.clip >= 0 ? &controller_->Clips()[static_cast<size_t>(cur.clip)] : nullptr;
        const double length = clip ? clip->length : 1.0;
        // Progress in passes of the clip before and after this step. A state without a clip counts
        // one second as one pass, so its exit times are in seconds.
        const double norm0 = t0 / length, norm1 = time_ / length;
        // The first transition that fits is taken and the loop ends, so list order is priority,
        // and at most one is taken per update.
        for (const AnimatorTransition& t : controller_->Transitions()) {
            if (t.from >= 0 && t.from != current_) continue;
            // Without this an any-state transition whose condition stays true would enter its own
            // target again and again.
            if (t.from < 0 && t.to == current_) continue;
            if (t.hasExitTime) {
                bool reached;
                if (clip && clip->loop && t.exitTime < 1.0f) {
                    // Each pass reaches the exit time once: k + exitTime in (norm0, norm1].
                    const double k = std::floor(norm1 - t.exitTime);
                    // With exit time 0.75 and a step from 1.6 to 1.8, k is 1 and 1.75 lies inside,
                    // so it is reached. The next step, from 1.8 to 1.9, still has k = 1, but 1.75
                    // is behind it. The conditions must therefore hold in the very step that
                    // passes the exit time.
                    reached = k >= 0.0 && k + t.exitTime > norm0;
                } else {
                    // Stays true once passed, so conditions that come to hold later can still take
                    // the transition.
                    reached = norm1 >= t.exitTime;
                }
                if (!reached) continue;
            }
            if (!ConditionsHold(t)) continue;
            for (const AnimatorCondition& c : t.conditions)
                if (c.mode == AnimatorCondition::Mode::Trigger) values_[static_cast<size_t>(c.parameter)] = 0.0;
            if (t.duration <= 0.0f) {
                Enter(t.to, false);
            } else {
                // Starts the fade: the old state stays current and keeps playing, and gets its
                // exit call when the fade ends. The fields are set before the enter scripts run,
                // so those can read the new state through NextState.
                next_ = t.to;
                nextTime_ = 0.0;
                nextFresh_ = true;
                fadeElapsed_ = 0.0f;
                fadeDuration_ = t.duration;
                CallScripts(next_, true);
            }
            if (guard.Stopped()) return;
            break;
        }
    }
    ApplyPose();
}

// ---- pose ---------------------------------------------------------------

void Animator::SampleClip(int state, double time, Pose* poses) const {
    auto base = [&](size_t i) { poses[i] = {nodes_[i].basePosition, nodes_[i].baseScale, nodes_[i].baseRotation}; };
    const int c = controller_->States()[static_cast<size_t>(state)].clip;
    if (c < 0) {
        for (size_t i = 0; i < nodes_.size(); ++i) base(i);
        return;
    }
    const AnimationClip& clip = controller_->Clips()[static_cast<size_t>(c)];
    // Time before the start holds the first moment, and a clip that does not loop holds its end.
    const double d = std::max(0.0, time);
    const double length = clip.length;
    const float t = static_cast<float>(clip.loop ? LoopedClipTime(d, length, clip.inverseLength) : std::min(d, length));
    const TrackBinding& range = tracks_[static_cast<size_t>(c)];
    const size_t begin = static_cast<size_t>(range.node), fillsEnd = begin + static_cast<size_t>(range.track);
    const size_t end = static_cast<size_t>(tracks_[static_cast<size_t>(c) + 1].node);
    // Fills come before the tracks because base writes the whole pose. On a node that the clip
    // moves only in part, the tracks then overwrite their own properties.
    for (size_t j = begin; j < fillsEnd; ++j) base(static_cast<size_t>(tracks_[j].node));
    // The keys around t and the fraction between them, kept for the next
    // track when it has the same key times.
    int keysOf = -1;
    size_t i0 = 0, i1 = 0;
    float k = 0.0f;
    for (size_t j = fillsEnd; j < end; ++j) {
        const TrackBinding& b = tracks_[j];
        const AnimationTrack& tr = clip.tracks[static_cast<size_t>(b.track)];
        Pose& p = poses[static_cast<size_t>(b.node)];
        if (tr.constant) {
            switch (tr.property) {
                case AnimationTrack::Property::Position: p.position = tr.values.front(); break;
                case AnimationTrack::Property::Scale: p.scale = tr.values.front(); break;
                case AnimationTrack::Property::Rotation: p.rotation = tr.rotations.front(); break;
            }
            continue;
        }
        // Consecutive tracks with the same timesOf share one search; a track with -1 always
        // searches for itself.
        if (tr.timesOf != keysOf || keysOf < 0) {
            const size_t hi = KeyAfter(tr.times, t);
            // For keys at 0, 0.5 and 1 and t = 0.6, hi is 2, so the keys are 1 and 2 and k is 0.2.
            // Before the first key or after the last, both indices meet on that key, the span is 0
            // and k stays 0.
            i0 = hi == 0 ? 0 : hi - 1;
            i1 = std::min(hi, tr.times.size() - 1);
            const float span = tr.times[i1] - tr.times[i0];
            k = span > 0.0f ? (t - tr.times[i0]) / span : 0.0f;
            keysOf = tr.timesOf;
        }
        switch (tr.property) {
            case AnimationTrack::Property::Position: p.position = glm::mix(tr.values[i0], tr.values[i1], k); break;
            case AnimationTrack::Property::Scale: p.scale = glm::mix(tr.values[i0], tr.values[i1], k); break;
            case AnimationTrack::Property::Rotation: p.rotation = tr.RotationBetween(i0, i1, k); break;
        }
    }
}

void Animator::ApplyPose() {
    if (nodes_.empty() || current_ < 0) return;
    // Room for both states' poses: on the stack for the rigs of a crowd,
    // kept per thread for larger ones (posing runs no outside code, so no
    // other animator can pose into it meanwhile).
    constexpr size_t kOnStack = 16;
    Pose onStack[2 * kOnStack];
    const size_t n = nodes_.size();
    Pose* current = onStack;
    if (n > kOnStack) {
        thread_local std::vector<Pose> large;
        // The buffer only grows, so after the largest rig has been posed once on a thread, posing
        // there allocates nothing more. The first n poses belong to the current state and the next
        // n to the one fading in.
        if (large.size() < 2 * n) large.resize(2 * n);
        current = large.data();
    }
    Pose* const next = current + n;
    SampleClip(current_, time_, current);
    if (next_ >= 0) {
        SampleClip(next_, nextTime_, next);
        // Share of the incoming state: 0.05 s into a 0.2 s fade gives 0.25.
        const float w = fadeDuration_ > 0.0f ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
        // Only the moved properties: a sample leaves the others unwritten.
        for (size_t i = 0; i < n; ++i) {
            const uint8_t moved = nodes_[i].animated;
            if (moved & kPosition) current[i].position = glm::mix(current[i].position, next[i].position, w);
            if (moved & kScale) current[i].scale = glm::mix(current[i].scale, next[i].scale, w);
            // Sampled turns need not be of unit length; a slerp needs them so.
            if (moved & kRotation)
                current[i].rotation =
                    glm::slerp(glm::normalize(current[i].rotation), glm::normalize(next[i].rotation), w);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const NodeBinding& b = nodes_[i];
        SceneObject* o = b.node.Get();
        // A bound object may have been destroyed since Bind; its slot is skipped while the other
        // nodes are still posed.
        if (!o) continue;
        SceneNode& node = o->Node();
        if (b.animated & kPosition) node.SetLocalPosition(current[i].position);
        if (b.animated & kRotation) node.SetLocalRotation(current[i].rotation);
        if (b.animated & kScale) node.SetLocalScale(current[i].scale);
    }
}

// ---- system -------------------------------------------------------------

AnimationSystem::~AnimationSystem() {
    // Animators may outlive the system. With the index back at -1, a later Remove has nothing to
    // look up; empty slots are left by removals during an update.
    for (Animator* a : animators_)
        if (a) a->systemIndex_ = -1;
}

void AnimationSystem::Add(Animator& a) {
    if (a.systemIndex_ >= 0) return;
    // systemIndex_ is the animator's place in the list, and -1 means not listed, which makes a
    // second Add harmless. One added during the walk goes to the end and is updated in the same
    // frame, as the loop reads the size anew each step.
    a.systemIndex_ = static_cast<int>(animators_.size());
    animators_.push_back(&a);
}

void AnimationSystem::Remove(Animator& a) {
    if (a.systemIndex_ < 0) return;
    const size_t i = static_cast<size_t>(a.systemIndex_);
    a.systemIndex_ = -1;
    ++a.generation_;  // an update in progress stops
    // During the walk the slot is only emptied. Moving another animator into it could make the
    // loop miss that one or, for a slot already passed, skip its update this frame.
    if (updating_) {
        animators_[i] = nullptr;
        holes_ = true;
        return;
    }
    // Swap with the last; when it is the last, nothing moves into its place.
    Animator* last = animators_.back();
    animators_.pop_back();
    if (i < animators_.size()) {
        animators_[i] = last;
        // The moved animator must learn its new place, or its own removal would later take out a
        // different one.
        if (last) last->systemIndex_ = static_cast<int>(i);
    }
}

size_t AnimationSystem::AnimatorCount() const {
    return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::OnLateFrame(float dt) {
    updating_ = true;
    // Animators and their bindings lie all over the heap: ask for an
    // animator a few places on, for the bindings of a nearer one (asked for
    // earlier), and for the nodes of a nearer one still, while this one
    // runs. A large crowd's animators no longer fit the second-level cache,
    // and what they read comes from further out: there the walk asks twice
    // as far ahead (nearer is better while they fit).
    const bool far = animators_.size() > kFarAheadFrom;
    const size_t ahead = far ? 8 : 4, bindingsAhead = far ? 4 : 2, nodesAhead = far ? 2 : 1;
    for (size_t i = 0; i < animators_.size(); ++i) {
        if (i + ahead < animators_.size())
            if (const Animator* next = animators_[i + ahead])
                PrefetchObject(next);
        if (i + bindingsAhead < animators_.size())
            if (const Animator* next = animators_[i + bindingsAhead]; next && !next->nodes_.empty()) {
                PrefetchBytes(next->nodes_.data(), next->nodes_.size() * sizeof(next->nodes_[0]));
                PrefetchBytes(next->tracks_.data(), next->tracks_.size() * sizeof(next->tracks_[0]));
                PrefetchBytes(next->values_.data(), next->values_.size() * sizeof(next->values_[0]));
            }
        // The moved nodes (their bindings asked for earlier): the life
        // token, and what posing the node touches. Addresses only: an
        // object may be gone, nothing of it is read here.
        if (i + nodesAhead < animators_.size())
            if (const Animator* next = animators_[i + nodesAhead])
                for (const auto& nb : next->nodes_) {
                    __builtin_prefetch(nb.node.LifeRef().get());
                    if (const SceneObject* o = nb.node.Raw()) o->Node().PrefetchLocalPose();
                }
        // Read only now, not before the prefetches, and checked for null, since an earlier
        // animator's scripts or events may have removed this one.
        if (Animator* a = animators_[i]) a->Update(dt);
    }
    updating_ = false;
    if (holes_) {
        holes_ = false;
        // Closes the emptied slots in one pass, keeping the order, then renumbers everything
        // because each animator after a hole has moved.
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
        for (size_t i = 0; i < animators_.size(); ++i) animators_[i]->systemIndex_ = static_cast<int>(i);
    }
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::Animator, "Platform.Animator")
