// Renderer costs: building the draw lists of 1,000 character-like models
// (body, head, two arms and a power label each) and the draw calls they
// take; 1,000 bases drawn from one three-part mesh model; with a display,
// the same character frame drawn by OpenGL.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchRuntime.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/MeshModel.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldText.h"

namespace {

using namespace platform;

// Builds the scene shared by the draw-list and OpenGL character benchmarks. Each character is four
// mesh drawers and one label, so 1,000 characters give 4,000 drawers and 1,000 labels.
std::unique_ptr<Runtime> MakeCrowd(int characters) {
    auto rt = bench::MakeRuntime("hubrush-bench");
    SceneObject& camObj = rt->CreateObject("Camera");
    camObj.SetTag("MainCamera");
    camObj.Node().SetPosition({20, 30, -20});
    camObj.Node().SetEulerAngles({45, 0, 0});
    camObj.AddComponent<Camera>();
    // The asset store takes ownership of each material and hands back a base reference. The casts
    // are valid because the object passed in is a Material. Every character uses these same three,
    // so the number of distinct materials does not grow with the crowd.
    Material* team[2] = {&static_cast<Material&>(rt->Assets().Adopt("b/Blue", std::make_unique<Material>(glm::vec4(0.3f, 0.5f, 0.9f, 1)))),
                         &static_cast<Material&>(rt->Assets().Adopt("b/Red", std::make_unique<Material>(glm::vec4(0.9f, 0.3f, 0.3f, 1))))};
    Material* skin = &static_cast<Material&>(rt->Assets().Adopt("b/Skin", std::make_unique<Material>(glm::vec4(1, 0.85f, 0.7f, 1))));
    // Position and scale are local to the parent, so a part is placed relative to its character
    // wherever that stands in the grid.
    auto part = [&](SceneObject& parent, PrimitiveShape shape, Material* m, glm::vec3 p, glm::vec3 s) {
        SceneObject& o = rt->CreateObject("part", &parent);
        o.Node().SetLocalPosition(p);
        o.Node().SetLocalScale(s);
        MeshDrawer& d = o.AddComponent<MeshDrawer>();
        d.SetShape(shape);
        d.SetMaterial(Ref<Material>(m));
    };
    for (int i = 0; i < characters; ++i) {
        SceneObject& c = rt->CreateObject("character");
        // Characters stand 40 to a row, one unit apart, so 1,000 of them fill 25 rows. As 40 is
        // even, i % 2 gives a whole column the same team.
        c.Node().SetPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
        part(c, PrimitiveShape::Capsule, team[i % 2], {0, 0.8f, 0}, {0.6f, 0.4f, 0.6f});
        part(c, PrimitiveShape::Sphere, skin, {0, 1.5f, 0}, {0.4f, 0.4f, 0.4f});
        part(c, PrimitiveShape::Cube, team[i % 2], {-0.4f, 0.9f, 0}, {0.15f, 0.5f, 0.15f});
        part(c, PrimitiveShape::Cube, team[i % 2], {0.4f, 0.9f, 0}, {0.15f, 0.5f, 0.15f});
        SceneObject& label = rt->CreateObject("label", &c);
        label.Node().SetLocalPosition({0, 2.2f, 0});
        // The number runs from 10 to 99 and starts again, so every label has exactly two digits
        // and the text work per character is constant.
        label.AddComponent<WorldText>().SetText(std::to_string(10 + i % 90));
    }
    return rt;
}

void DrawListOfAThousandCharacters(benchmark::State& state) {
    auto rt = MakeCrowd(static_cast<int>(state.range(0)));
    Renderer& r = rt->GetSubsystem<Renderer>();
    // Only the building of the list is timed; nothing is sent to a GPU. The counters below are
    // read after the loop and so describe the last build.
    for (auto _ : state) benchmark::DoNotOptimize(&r.BuildDrawList());
    state.counters["draw_calls"] = r.Stats().drawCalls;
    state.counters["mesh_instances"] = r.Stats().meshInstances;
    state.counters["label_quads"] = r.Stats().labelQuads;
}
BENCHMARK(DrawListOfAThousandCharacters)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One drawer per base, its three parts painted by three slots (the third
// replaced per team, as levels colour enemy bases).
void DrawListOfModelDrawers(benchmark::State& state) {
    auto rt = bench::MakeRuntime("hubrush-bench");
    SceneObject& camObj = rt->CreateObject("Camera");
    camObj.Node().SetPosition({20, 30, -20});
    camObj.Node().SetEulerAngles({45, 0, 0});
    camObj.AddComponent<Camera>();
    auto material = [&](const char* name, glm::vec4 c) {
        return Ref<Material>(&static_cast<Material&>(rt->Assets().Adopt(name, std::make_unique<Material>(c))));
    };
    const Ref<Material> stone = material("b/Stone", {0.6f, 0.6f, 0.6f, 1}), wood = material("b/Wood", {0.5f, 0.3f, 0.1f, 1});
    const Ref<Material> team[2] = {material("b/Blue", {0.3f, 0.5f, 0.9f, 1}), material("b/Red", {0.9f, 0.3f, 0.3f, 1})};
    // The foot keeps its default slot, while the body and the top name slots 1 and 2, matching the
    // order of the list given to SetMaterials below.
    MeshPart foot, body, top;
    foot.mesh = PrimitiveShape::Cylinder;
    body.mesh = PrimitiveShape::Cube;
    body.position = {0, 1.5f, 0};
    body.slot = 1;
    top.mesh = PrimitiveShape::Sphere;
    top.position = {0, 2.5f, 0};
    top.slot = 2;
    // One model holds all three parts and is shared by every drawer, so a base costs one scene
    // object instead of one per part.
    auto& model = static_cast<MeshModel&>(
        rt->Assets().Adopt("b/Base", std::make_unique<MeshModel>(std::vector<MeshPart>{foot, body, top})));
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& o = rt->CreateObject("base");
        o.Node().SetPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
        MeshDrawer& d = o.AddComponent<MeshDrawer>();
        d.SetModel(Ref<MeshModel>(&model));
        // Stone and wood are common to all bases; only the last entry alternates with the index.
        d.SetMaterials({stone, wood, team[i % 2]});
    }
    Renderer& r = rt->GetSubsystem<Renderer>();
    for (auto _ : state) benchmark::DoNotOptimize(&r.BuildDrawList());
    state.counters["draw_calls"] = r.Stats().drawCalls;
    state.counters["mesh_instances"] = r.Stats().meshInstances;
}
BENCHMARK(DrawListOfModelDrawers)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The whole frame on the GPU (Mesa llvmpipe under Xvfb in CI): needs DISPLAY.
void GlFrameOfAThousandCharacters(benchmark::State& state) {
    // Without DISPLAY the check stops before SDL is touched. After SkipWithError the function has
    // to return without entering the timed loop.
    if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    // SDL reads these attributes when the window and context are created, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* w = SDL_CreateWindow("bench", 0, 0, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // A missing window leaves the context null, and a missing context leaves gpu null, so all
    // three failures end in the one skip below.
    SDL_GLContext ctx = w ? SDL_GL_CreateContext(w) : nullptr;
    std::string error;
    auto gpu = ctx ? GlBackend::Create(false, error) : nullptr;
    if (!gpu) {
        state.SkipWithError(("no GL context: " + error).c_str());
    } else {
        auto rt = MakeCrowd(static_cast<int>(state.range(0)));
        Renderer& r = rt->GetSubsystem<Renderer>();
        // Ownership moves to the renderer on the next line. This plain pointer is for reading
        // pixels and counters and is valid only until the runtime is reset.
        GlBackend* g = gpu.get();
        r.AttachGpu(std::move(gpu));
        std::vector<uint8_t> pixel;
        for (auto _ : state) {
            r.OnRender();
            g->ReadPixels(1, 1, pixel);  // waits for the frame
        }
        state.counters["gl_draw_calls"] = g->DrawCalls();
        // The runtime, and the backend inside it, must go while the GL context still exists,
        // because GL objects can be released only with a current context. The counter above has to
        // be read before this.
        rt.reset();
    }
    // Released in reverse order of creation. The checks cover the paths where the window or the
    // context could not be made.
    if (ctx) SDL_GL_DeleteContext(ctx);
    if (w) SDL_DestroyWindow(w);
}
BENCHMARK(GlFrameOfAThousandCharacters)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
