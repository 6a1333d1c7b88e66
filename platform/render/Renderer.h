#pragma once
// Draws the scene: every enabled MeshDrawer, WorldText, live particle and
// billboard source seen by the main camera, lit by the scene's
// DirectionalLight. Opaque drawers (and the parts of model drawers) are
// grouped by (material slot, mesh, material) and each group is one instanced
// draw call, so a thousand characters made of a few shapes and colours cost a
// handful of calls; see Stats(). All labels share one call.
//
// Headless runtimes build the same draw lists (and statistics) without a GPU;
// the window host attaches the GL backend with AttachGpu.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"
#include "platform/render/Font.h"
#include "platform/render/SpriteVertex.h"

namespace platform {

class Runtime;
class Camera;
class DirectionalLight;
class MeshDrawer;
class WorldText;
class Material;
class Mesh;
class MeshModel;
class SceneNode;
class GlBackend;

// A camera-facing square (particles): centre in world units, size across.
struct Billboard {
    glm::vec3 position;
    float size;
    glm::vec4 color;
};

// Anything that adds billboards each frame (particle effects).
class IBillboardSource {
public:
    virtual ~IBillboardSource() = default;
    virtual void CollectBillboards(std::vector<Billboard>& out) const = 0;
};

struct RenderStats {
    int drawCalls = 0;       // 3D meshes, labels and billboards
    int meshInstances = 0;   // mesh draws after expanding material slots
    int triangles = 0;
    int labelQuads = 0;
};

struct MeshBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    int slot = 0;
    glm::vec4 color{1.0f};
    bool transparent = false;
    float sortDistance = 0.0f;  // transparent only: farthest first
    std::vector<glm::mat4> models;
};

struct LightState {
    glm::vec3 direction{0.35f, -0.8f, 0.45f};  // travel direction, unit
    glm::vec3 color{1.0f, 0.97f, 0.9f};
    glm::vec3 ambient{0.42f, 0.46f, 0.52f};
};

// What one frame draws, in order.
struct FrameDrawList {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec4 clearColor{0.62f, 0.80f, 0.95f, 1.0f};
    LightState light;
    std::vector<MeshBatch*> opaque;       // slot order, then mesh/material
    std::vector<MeshBatch*> transparent;  // back to front
    std::vector<SpriteVertex> labels;     // world-space triangles
    std::vector<SpriteVertex> billboards;
    std::vector<SpriteVertex> lines;      // pairs of end points
    bool hasCamera = false;
};

class Renderer : public Subsystem {
public:
    explicit Renderer(Runtime& runtime);
    ~Renderer() override;
    int Order() const override { return 100; }
    void OnRender() override;

    // Main camera: tagged "MainCamera", else the first enabled one.
    Camera* MainCamera() const;

    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(DirectionalLight& l);
    void Remove(DirectionalLight& l);
    void Add(MeshDrawer& d);
    void Remove(MeshDrawer& d);
    // A listed drawer's shape, model or material slots changed: what it
    // draws is worked out again in the next draw list.
    void Refresh(MeshDrawer& d);
    void Add(WorldText& t);
    void Remove(WorldText& t);
    // The source must call RemoveBillboardSource before it goes away.
    void AddBillboardSource(const IBillboardSource* s);
    void RemoveBillboardSource(const IBillboardSource* s);

    // A line drawn in this frame only (editor aids, debugging); world units.
    void DrawDebugLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color);

    // Builds this frame's draw list (OnRender does it; tests and tools may too).
    const FrameDrawList& BuildDrawList();
    const FrameDrawList& DrawList() const { return frame_; }
    const RenderStats& Stats() const { return stats_; }

    // The window host's GPU; nullptr headless.
    void AttachGpu(std::unique_ptr<GlBackend> gpu);
    GlBackend* Gpu() const { return gpu_.get(); }

private:
    // One mesh instance a listed drawer adds every frame: the opaque batch it
    // joins, or (batch null) the mesh and see-through material it is drawn
    // with on its own. local: the model part's matrix; null for the node's pose.
    struct DrawRoute {
        MeshBatch* batch = nullptr;
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        const glm::mat4* local = nullptr;
        int slot = 0;
    };
    // A listed drawer and its routes (routes_[firstRoute, +routeCount)), worked
    // out once and kept until the drawer, its model or one of the materials
    // in use changes, so a frame reads only the node's pose of each drawer.
    struct DrawerEntry {
        Ref<MeshDrawer> drawer;
        const SceneNode* node = nullptr;
        Ref<MeshModel> model;  // the model the routes came from, if any
        uint64_t modelRevision = 0;
        uint32_t firstRoute = 0;
        uint32_t routeCount = 0;
        uint32_t routeCapacity = 0;
        bool stale = true;
    };
    // A listed label (in the order labels were enabled) and its node.
    struct LabelEntry {
        Ref<WorldText> text;
        const SceneNode* node = nullptr;
    };
    // A material some route uses, as it was when the route was made.
    struct UsedMaterial {
        Ref<Material> material;
        bool transparent = false;
    };

    MeshBatch& BatchFor(int slot, const Mesh* mesh, const Material* material);
    // One see-through mesh instance into the sorted list.
    void AddTransparent(const Mesh& mesh, const glm::mat4& model, const Material& material, int slot,
                        const glm::vec3& camForward);
    // Works out the entry's routes from its drawer.
    void Resolve(DrawerEntry& e, const MeshDrawer& d);
    void AddRoute(std::vector<DrawRoute>& out, const Mesh& mesh, const Material& material, int slot,
                  const glm::mat4* local);
    void RemoveEntry(size_t index);
    // A used material gone or turned see-through (or back): every drawer
    // works its routes out again.
    void CheckUsedMaterials();
    // A range of count routes: one given back by a drawer that went or
    // grew, else new at the end (drawers come and go with the same counts).
    uint32_t TakeRoutes(uint32_t count);
    void GiveBackRoutes(uint32_t first, uint32_t count);
    void AddLabels(const glm::vec3& camRight, const glm::vec3& camUp, const glm::vec3& camForward);
    void CountStats();

    Runtime& runtime_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<DirectionalLight>> lights_;
    std::vector<DrawerEntry> drawers_;
    std::vector<DrawRoute> routes_;
    std::vector<std::vector<uint32_t>> freeRanges_;  // by count: first route of each
    std::vector<DrawRoute> routeScratch_;
    std::vector<UsedMaterial> usedMaterials_;
    std::unordered_map<const Material*, size_t> usedMaterialIndex_;
    // Removed labels leave a hole here, closed up in order by the next draw list.
    std::vector<LabelEntry> texts_;
    std::vector<GlyphQuad> glyphScratch_;
    std::vector<const IBillboardSource*> billboardSources_;
    std::vector<Billboard> billboardScratch_;
    std::vector<SpriteVertex> pendingLines_;
    // Batches persist across frames so their buffers keep their capacity.
    std::unordered_map<uint64_t, std::unique_ptr<MeshBatch>> batches_;
    std::vector<std::unique_ptr<MeshBatch>> transparentPool_;
    size_t transparentUsed_ = 0;
    FrameDrawList frame_;
    RenderStats stats_;
    std::unique_ptr<GlBackend> gpu_;
};

}  // namespace platform
