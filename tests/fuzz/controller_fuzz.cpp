// An animation controller: loads or names itself in a data-file error. One
// that loads is played by an animator on a model with the shipped
// character's node names, with every parameter changed over the frames so
// transitions, exit times, events and cross-fades run.

#include "Harness.h"
#include "platform/animation/Animator.h"

namespace {

// The character's node tree; tracks of other paths are simply not found.
const char* kModel = R"({"objects":[{"name":"Model","components":[
  {"type":"Platform.Animator","controller":{"asset":"animation/Fuzz"}}],
  "children":[{"name":"Body","children":[{"name":"ArmL"},{"name":"ArmR"},{"name":"LegL"},{"name":"LegR"},
  {"name":"Head"}]}]}]})";

void Drive(platform::Animator& a, int frame) {
    const platform::AnimationController* c = a.Controller();
    if (!c) return;
    int i = 0;
    for (const platform::AnimatorParameter& p : c->Parameters()) {
        const bool on = ((frame + i++) % 3) == 0;
        switch (p.kind) {
            case platform::AnimatorParameterKind::Bool: a.SetBool(p.id, on); break;
            case platform::AnimatorParameterKind::Float: a.SetFloat(p.id, on ? 2.5f : -1.0f); break;
            case platform::AnimatorParameterKind::Int: a.SetInteger(p.id, on ? frame : -frame); break;
            case platform::AnimatorParameterKind::Trigger:
                if (on) a.SetTrigger(p.id);
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& box = fuzzing::Sandbox::Get();
    box.PutAsset("data/animation/Fuzz.json", fuzzing::Bytes(data, size));
    box.Run([&] {
        auto rt = box.MakeRuntime();
        rt->LoadSceneFromJson("Empty", R"({"objects":[]})");
        if (!fuzzing::LoadedOrDataFileError("data/animation/Fuzz.json", [&] { rt->Assets().Load("animation/Fuzz"); }))
            return;
        try {
            rt->LoadSceneFromJson("Model", kModel);
        } catch (const std::exception& e) {
            fuzzing::Fail(std::string("a scene using a loaded controller failed: ") + e.what());
        }
        auto* animator = rt->FindFirstComponent<platform::Animator>();
        if (!animator) fuzzing::Fail("the model has no animator");
        // Long frames too: an event walk must not depend on small steps.
        for (int f = 0; f < 12; ++f) {
            Drive(*animator, f);
            fuzzing::RunFrames(*rt, 1, f % 4 == 3 ? 0.5f : 1.0f / 30.0f);
        }
    });
    return 0;
}
