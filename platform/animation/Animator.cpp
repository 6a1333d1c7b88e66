#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/StateScript.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

namespace {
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

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::OnEnable() {
    if (!bound_ && controllerRef_) SetController(controllerRef_.Get());
    GetRuntime().GetSubsystem<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
    if (auto* s = GetRuntime().FindSubsystem<AnimationSystem>()) s->Remove(*this);
}

void Animator::SetController(AnimationController* controller) {
    ++generation_;
    controller_ = controller;
    controllerRef_ = Ref<AnimationController>(controller);
    bound_ = true;
    current_ = next_ = -1;
    started_ = false;
    time_ = nextTime_ = fadeElapsed_ = fadeDuration_ = 0.0f;
    values_.clear();
    scripts_.clear();
    // Poses of the old controller's nodes go back to where they were.
    for (NodeBinding& b : nodes_) {
        if (!b.node) continue;
        SceneNode& n = b.node->Node();
        if (b.animated & kPosition) n.SetLocalPosition(b.basePosition);
        if (b.animated & kRotation) n.SetLocalRotation(b.baseRotation);
        if (b.animated & kScale) n.SetLocalScale(b.baseScale);
    }
    nodes_.clear();
    clipBindings_.clear();
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->Parameters()) values_.push_back(p.defaultValue);
    Bind();
    // Own script instances per state.
    scripts_.resize(controller_->States().size());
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

void Animator::Bind() {
    const auto& clips = controller_->Clips();
    clipBindings_.resize(clips.size());
    for (size_t c = 0; c < clips.size(); ++c) {
        for (size_t t = 0; t < clips[c].tracks.size(); ++t) {
            const AnimationTrack& track = clips[c].tracks[t];
            SceneNode* node = track.path.empty() ? &Node() : Node().Find(track.path);
            if (!node) {
                // Once per controller and path: every copy of a model would repeat it.
                static std::set<std::pair<const AnimationController*, std::string>> reported;
                if (reported.insert({controller_, track.path}).second)
                    GetRuntime().GetLog().Warning("Animation clip '" + clips[c].name + "' moves '" + track.path +
                                                  "', which '" + Owner().Name() + "' does not have.");
                continue;
            }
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
            nodes_[static_cast<size_t>(index)].animated |= Bit(track.property);
            clipBindings_[c].push_back({index, static_cast<int>(t)});
        }
    }
    poseA_.resize(nodes_.size());
    poseB_.resize(nodes_.size());
}

void Animator::SetEventReceiver(SceneObject* receiver) { eventReceiver_ = Ref<SceneObject>(receiver); }

// ---- parameters ---------------------------------------------------------

int Animator::Param(int32_t id, AnimatorParameterKind kind, const char* what) const {
    if (!controller_) return -1;
    const int i = controller_->FindParameter(id);
    if (i < 0 || controller_->Parameters()[static_cast<size_t>(i)].kind != kind) {
        if (HasOwner())
            GetRuntime().GetLog().Warning(std::string("Animator on '") + Owner().Name() + "' has no " + what +
                                          " parameter with id " + std::to_string(id) + ".");
        return -1;
    }
    return i;
}

void Animator::SetBool(int32_t id, bool value) {
    const int i = Param(id, AnimatorParameterKind::Bool, "bool");
    if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(int32_t id) const {
    const int i = Param(id, AnimatorParameterKind::Bool, "bool");
    return i >= 0 && values_[static_cast<size_t>(i)] != 0.0f;
}
void Animator::SetFloat(int32_t id, float value) {
    const int i = Param(id, AnimatorParameterKind::Float, "float");
    if (i >= 0) values_[static_cast<size_t>(i)] = value;
}
float Animator::GetFloat(int32_t id) const {
    const int i = Param(id, AnimatorParameterKind::Float, "float");
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}
void Animator::SetInteger(int32_t id, int value) {
    const int i = Param(id, AnimatorParameterKind::Int, "int");
    if (i >= 0) values_[static_cast<size_t>(i)] = static_cast<float>(value);
}
int Animator::GetInteger(int32_t id) const {
    const int i = Param(id, AnimatorParameterKind::Int, "int");
    return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}
void Animator::SetTrigger(int32_t id) {
    const int i = Param(id, AnimatorParameterKind::Trigger, "trigger");
    if (i >= 0) values_[static_cast<size_t>(i)] = 1.0f;
}
void Animator::ResetTrigger(int32_t id) {
    const int i = Param(id, AnimatorParameterKind::Trigger, "trigger");
    if (i >= 0) values_[static_cast<size_t>(i)] = 0.0f;
}

// ---- states -------------------------------------------------------------

float Animator::StateSpeed(int state) const {
    const AnimatorStateDef& s = controller_->States()[static_cast<size_t>(state)];
    float speed = s.speed * speed_;
    if (s.speedParameter >= 0) speed *= values_[static_cast<size_t>(s.speedParameter)];
    return speed;
}

AnimatorStateInfo Animator::Info(int state, float time) const {
    AnimatorStateInfo info;
    if (!controller_ || state < 0) return info;
    const AnimatorStateDef& s = controller_->States()[static_cast<size_t>(state)];
    info.shortNameId = s.shortNameId;
    info.fullPathId = s.fullPathId;
    info.speed = StateSpeed(state) / (speed_ != 0.0f ? speed_ : 1.0f);
    if (s.clip >= 0) {
        const AnimationClip& clip = controller_->Clips()[static_cast<size_t>(s.clip)];
        info.length = clip.length;
        info.loop = clip.loop;
        info.normalizedTime = std::max(0.0f, time) / clip.length;
    }
    return info;
}

AnimatorStateInfo Animator::CurrentState() const {
    if (controller_ && current_ < 0) return Info(controller_->DefaultState(), 0.0f);
    return Info(current_, time_);
}

AnimatorStateInfo Animator::NextState() const { return next_ >= 0 ? Info(next_, nextTime_) : CurrentState(); }

void Animator::CallScripts(int state, bool enter) {
    if (state < 0 || static_cast<size_t>(state) >= scripts_.size()) return;
    const uint64_t gen = generation_;
    const AnimatorStateInfo info = Info(state, state == current_ ? time_ : nextTime_);
    for (size_t i = 0; i < scripts_[static_cast<size_t>(state)].size(); ++i) {
        StateScript* script = scripts_[static_cast<size_t>(state)][i].get();
        GetRuntime().Invoke(*this, enter ? "OnStateEnter" : "OnStateExit", [&] {
            if (enter)
                script->OnStateEnter(*this, info);
            else
                script->OnStateExit(*this, info);
        });
        if (gen != generation_) return;  // the controller changed under us
    }
}

void Animator::Enter(int state, bool fromStart) {
    const int old = current_;
    const uint64_t gen = generation_;
    next_ = -1;
    if (!fromStart && old >= 0) {
        CallScripts(old, false);
        if (gen != generation_) return;
    }
    current_ = state;
    time_ = 0.0f;
    fresh_ = true;
    CallScripts(state, true);
}

void Animator::Play(std::string_view name) {
    if (!controller_) return;
    const int s = controller_->FindState(name);
    if (s < 0) {
        GetRuntime().GetLog().Warning("Animator on '" + Owner().Name() + "' has no state '" + std::string(name) + "'.");
        return;
    }
    started_ = true;
    if (next_ >= 0) {
        const uint64_t gen = generation_;
        const int entering = next_;
        next_ = -1;
        CallScripts(entering, false);
        if (gen != generation_) return;
    }
    Enter(s, current_ < 0);
    ApplyPose();
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    using M = AnimatorCondition::Mode;
    for (const AnimatorCondition& c : t.conditions) {
        const float v = values_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case M::True:
            case M::Trigger: ok = v != 0.0f; break;
            case M::False: ok = v == 0.0f; break;
            case M::Greater: ok = v > c.value; break;
            case M::Less: ok = v < c.value; break;
            case M::Equals: ok = static_cast<int>(v) == static_cast<int>(c.value); break;
            case M::NotEquals: ok = static_cast<int>(v) != static_cast<int>(c.value); break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::FireEvents(int state, float from, float to, bool fromIncluded) {
    const AnimatorStateDef& s = controller_->States()[static_cast<size_t>(state)];
    if (s.clip < 0 || to < from || (to == from && !fromIncluded)) return true;
    const AnimationClip& clip = controller_->Clips()[static_cast<size_t>(s.clip)];
    if (clip.events.empty()) return true;
    SceneObject* receiver = eventReceiver_ ? eventReceiver_.Get() : &Owner();
    const uint64_t gen = generation_;
    Ref<Animator> self(this);
    auto fire = [&](const AnimationEvent& e) {
        Ref<SceneObject> target(receiver);
        bool received = false;
        const auto& comps = receiver->Components();
        for (size_t i = 0; i < comps.size() && target; ++i) {
            Component* c = comps[i].get();
            if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
            const TypeInfo* info = TypeRegistry::Instance().FindFor(*c);
            const MethodInfo* m = info ? info->FindMethod(e.method) : nullptr;
            if (!m) continue;
            received = true;
            GetRuntime().Invoke(*c, "animation event", [&] { m->call(m->self ? m->self(c) : c); });
            if (!self || gen != generation_) return false;
        }
        if (!received)
            GetRuntime().GetLog().Warning("Animation event '" + e.method + "' of clip '" + clip.name +
                                          "' has no receiver on '" + receiver->Name() + "'.");
        return true;
    };
    if (clip.loop) {
        // Every pass over the event's time within (from, to].
        for (const AnimationEvent& e : clip.events) {
            // Passes k with e.time + k * length in (from, to], or [from, to].
            const float q = (from - e.time) / clip.length;
            const float first = fromIncluded ? std::ceil(q) : std::floor(q) + 1.0f;
            const float last = std::floor((to - e.time) / clip.length);
            for (float k = first; k <= last; k += 1.0f)
                if (!fire(e)) return false;
        }
    } else {
        const float end = std::min(to, clip.length);
        for (const AnimationEvent& e : clip.events)
            if ((e.time > from || (fromIncluded && e.time == from)) && e.time <= end)
                if (!fire(e)) return false;
    }
    return true;
}

void Animator::Update(float dt) {
    if (!controller_ || !HasOwner()) return;
    const uint64_t gen = generation_;
    Ref<Animator> self(this);
    if (!started_) {
        started_ = true;
        Enter(controller_->DefaultState(), true);
        if (!self || gen != generation_) return;
    }
    if (current_ < 0) return;

    const float t0 = time_;
    const bool fresh = fresh_;
    fresh_ = false;
    time_ += dt * StateSpeed(current_);
    if (!FireEvents(current_, t0, time_, fresh) || !self || gen != generation_) return;

    if (next_ >= 0) {
        const float n0 = nextTime_;
        const bool nextFresh = nextFresh_;
        nextFresh_ = false;
        nextTime_ += dt * StateSpeed(next_);
        if (!FireEvents(next_, n0, nextTime_, nextFresh) || !self || gen != generation_) return;
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeDuration_) {
            const int leaving = current_;
            current_ = next_;
            time_ = nextTime_;
            fresh_ = nextFresh_;
            next_ = -1;
            CallScripts(leaving, false);
            if (!self || gen != generation_) return;
        }
    } else {
        const auto& states = controller_->States();
        const AnimatorStateDef& cur = states[static_cast<size_t>(current_)];
        const AnimationClip* clip = cur.clip >= 0 ? &controller_->Clips()[static_cast<size_t>(cur.clip)] : nullptr;
        const float length = clip ? clip->length : 1.0f;
        const float norm0 = t0 / length, norm1 = time_ / length;
        for (const AnimatorTransition& t : controller_->Transitions()) {
            if (t.from >= 0 && t.from != current_) continue;
            if (t.from < 0 && t.to == current_) continue;
            if (t.hasExitTime) {
                bool reached;
                if (clip && clip->loop && t.exitTime < 1.0f) {
                    // Each pass reaches the exit time once: k + exitTime in (norm0, norm1].
                    const float k = std::floor(norm1 - t.exitTime);
                    reached = k >= 0.0f && k + t.exitTime > norm0;
                } else {
                    reached = norm1 >= t.exitTime;
                }
                if (!reached) continue;
            }
            if (!ConditionsHold(t)) continue;
            for (const AnimatorCondition& c : t.conditions)
                if (c.mode == AnimatorCondition::Mode::Trigger) values_[static_cast<size_t>(c.parameter)] = 0.0f;
            if (t.duration <= 0.0f) {
                Enter(t.to, false);
            } else {
                next_ = t.to;
                nextTime_ = 0.0f;
                nextFresh_ = true;
                fadeElapsed_ = 0.0f;
                fadeDuration_ = t.duration;
                CallScripts(next_, true);
            }
            if (!self || gen != generation_) return;
            break;
        }
    }
    ApplyPose();
}

// ---- pose ---------------------------------------------------------------

void Animator::SampleClip(int state, float time, std::vector<Pose>& pose) const {
    for (size_t i = 0; i < nodes_.size(); ++i)
        pose[i] = {nodes_[i].basePosition, nodes_[i].baseScale, nodes_[i].baseRotation};
    const int c = controller_->States()[static_cast<size_t>(state)].clip;
    if (c < 0) return;
    const AnimationClip& clip = controller_->Clips()[static_cast<size_t>(c)];
    float t = std::max(0.0f, time);
    t = clip.loop ? std::fmod(t, clip.length) : std::min(t, clip.length);
    for (const TrackBinding& b : clipBindings_[static_cast<size_t>(c)]) {
        const AnimationTrack& tr = clip.tracks[static_cast<size_t>(b.track)];
        Pose& p = pose[static_cast<size_t>(b.node)];
        const auto it = std::upper_bound(tr.times.begin(), tr.times.end(), t);
        const size_t hi = static_cast<size_t>(it - tr.times.begin());
        size_t i0 = hi == 0 ? 0 : hi - 1, i1 = std::min(hi, tr.times.size() - 1);
        const float span = tr.times[i1] - tr.times[i0];
        const float k = span > 0.0f ? (t - tr.times[i0]) / span : 0.0f;
        switch (tr.property) {
            case AnimationTrack::Property::Position: p.position = glm::mix(tr.values[i0], tr.values[i1], k); break;
            case AnimationTrack::Property::Scale: p.scale = glm::mix(tr.values[i0], tr.values[i1], k); break;
            case AnimationTrack::Property::Rotation: p.rotation = glm::slerp(tr.rotations[i0], tr.rotations[i1], k); break;
        }
    }
}

void Animator::ApplyPose() {
    if (nodes_.empty() || current_ < 0) return;
    SampleClip(current_, time_, poseA_);
    if (next_ >= 0) {
        SampleClip(next_, nextTime_, poseB_);
        const float w = fadeDuration_ > 0.0f ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
        for (size_t i = 0; i < poseA_.size(); ++i) {
            poseA_[i].position = glm::mix(poseA_[i].position, poseB_[i].position, w);
            poseA_[i].scale = glm::mix(poseA_[i].scale, poseB_[i].scale, w);
            poseA_[i].rotation = glm::slerp(poseA_[i].rotation, poseB_[i].rotation, w);
        }
    }
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const NodeBinding& b = nodes_[i];
        SceneObject* o = b.node.Get();
        if (!o) continue;
        SceneNode& n = o->Node();
        if (b.animated & kPosition) n.SetLocalPosition(poseA_[i].position);
        if (b.animated & kRotation) n.SetLocalRotation(poseA_[i].rotation);
        if (b.animated & kScale) n.SetLocalScale(poseA_[i].scale);
    }
}

// ---- system -------------------------------------------------------------

AnimationSystem::~AnimationSystem() {
    for (Animator* a : animators_)
        if (a) a->systemIndex_ = -1;
}

void AnimationSystem::Add(Animator& a) {
    if (a.systemIndex_ >= 0) return;
    a.systemIndex_ = static_cast<int>(animators_.size());
    animators_.push_back(&a);
}

void AnimationSystem::Remove(Animator& a) {
    if (a.systemIndex_ < 0) return;
    const size_t i = static_cast<size_t>(a.systemIndex_);
    a.systemIndex_ = -1;
    ++a.generation_;  // an update in progress stops
    if (updating_) {
        animators_[i] = nullptr;
        holes_ = true;
        return;
    }
    // The last one moves into the gap (unless it is the one leaving).
    if (i + 1 < animators_.size()) {
        animators_[i] = animators_.back();
        if (animators_[i]) animators_[i]->systemIndex_ = static_cast<int>(i);
    }
    animators_.pop_back();
}

size_t AnimationSystem::AnimatorCount() const {
    return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::OnLateFrame(float dt) {
    updating_ = true;
    for (size_t i = 0; i < animators_.size(); ++i)
        if (Animator* a = animators_[i]) a->Update(dt);
    updating_ = false;
    if (holes_) {
        holes_ = false;
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
        for (size_t i = 0; i < animators_.size(); ++i) animators_[i]->systemIndex_ = static_cast<int>(i);
    }
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::Animator, "Platform.Animator")
