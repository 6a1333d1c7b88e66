#include "platform/render/Renderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/animation/ParticleSystem.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Font.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/MeshModel.h"
#include "platform/render/WorldText.h"

namespace platform {

namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    for (const auto& r : list)
        if (r.Get() == &item) return;
    list.emplace_back(&item);
}
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.Raw() == &item || r == nullptr; });
}
const Material& DefaultMaterial() {
    static const Material m(glm::vec4(0.8f, 0.8f, 0.82f, 1.0f));
    return m;
}
}  // namespace

Renderer::Renderer(Runtime& runtime) : runtime_(runtime) {}
Renderer::~Renderer() = default;

void Renderer::AttachGpu(std::unique_ptr<GlBackend> gpu) { gpu_ = std::move(gpu); }

Camera* Renderer::MainCamera() const {
    Camera* first = nullptr;
    for (const auto& r : cameras_) {
        Camera* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (c->Owner().HasTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void Renderer::Add(Camera& c) { AddOnce(cameras_, c); }
void Renderer::Remove(Camera& c) { RemoveItem(cameras_, c); }
void Renderer::Add(DirectionalLight& l) { AddOnce(lights_, l); }
void Renderer::Remove(DirectionalLight& l) { RemoveItem(lights_, l); }
void Renderer::Add(WorldText& t) { AddOnce(texts_, t); }
void Renderer::Remove(WorldText& t) { RemoveItem(texts_, t); }

void Renderer::Add(MeshDrawer& d) {
    if (d.rendererIndex >= 0) return;
    d.rendererIndex = static_cast<int>(drawers_.size());
    drawers_.emplace_back(&d);
}

void Renderer::Remove(MeshDrawer& d) {
    const int i = d.rendererIndex;
    if (i < 0 || i >= static_cast<int>(drawers_.size()) || drawers_[i].Raw() != &d) return;
    drawers_[i] = drawers_.back();
    if (MeshDrawer* moved = drawers_[i].Get()) moved->rendererIndex = i;
    drawers_.pop_back();
    d.rendererIndex = -1;
}

void Renderer::DrawDebugLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) {
    const glm::vec2 white = Font::Default().WhiteUv();
    pendingLines_.push_back({from, white, color});
    pendingLines_.push_back({to, white, color});
}

void Renderer::AddBillboardSource(const IBillboardSource* s) {
    if (s && std::find(billboardSources_.begin(), billboardSources_.end(), s) == billboardSources_.end())
        billboardSources_.push_back(s);
}
void Renderer::RemoveBillboardSource(const IBillboardSource* s) { std::erase(billboardSources_, s); }

MeshBatch& Renderer::BatchFor(int slot, const Mesh* mesh, const Material* material) {
    const uint64_t key = reinterpret_cast<uintptr_t>(material) | (static_cast<uint64_t>(mesh->id + 1) << 48) |
                         (static_cast<uint64_t>(std::min(slot, 255)) << 56);
    auto& b = batches_[key];
    if (!b) {
        b = std::make_unique<MeshBatch>();
        b->mesh = mesh;
        b->material = material;
        b->slot = slot;
    }
    return *b;
}

void Renderer::AddMesh(const Mesh& mesh, const glm::mat4& model, const Material& mat, int slot,
                       const glm::vec3& camForward) {
    if (mat.Transparent()) {
        if (transparentUsed_ == transparentPool_.size()) transparentPool_.push_back(std::make_unique<MeshBatch>());
        MeshBatch& b = *transparentPool_[transparentUsed_++];
        b.mesh = &mesh;
        b.material = &mat;
        b.slot = slot;
        b.color = mat.Color();
        b.transparent = true;
        b.models.assign(1, model);
        b.sortDistance = glm::dot(glm::vec3(model[3]) - frame_.cameraPosition, camForward);
        frame_.transparent.push_back(&b);
        return;
    }
    MeshBatch& b = BatchFor(slot, &mesh, &mat);
    b.color = mat.Color();
    b.models.push_back(model);
}

const FrameDrawList& Renderer::BuildDrawList() {
    FrameDrawList& f = frame_;
    f.opaque.clear();
    f.transparent.clear();
    f.labels.clear();
    f.billboards.clear();
    f.lines.swap(pendingLines_);
    pendingLines_.clear();
    for (auto& [key, b] : batches_) b->models.clear();
    transparentUsed_ = 0;

    Camera* cam = MainCamera();
    f.hasCamera = cam != nullptr;
    glm::vec3 camForward(0, 0, 1), camRight(1, 0, 0), camUp(0, 1, 0);
    if (cam) {
        f.view = cam->ViewMatrix();
        f.projection = cam->ProjectionMatrix();
        f.cameraPosition = cam->Node().Position();
        f.clearColor = cam->ClearColor();
        camForward = cam->Node().Forward();
        camRight = cam->Node().Right();
        camUp = cam->Node().Up();
    }
    f.light = LightState{};
    for (const auto& r : lights_) {
        if (const DirectionalLight* l = r.Get(); l && l->IsActiveAndEnabled()) {
            f.light.direction = l->Direction();
            f.light.color = l->Color() * l->Intensity();
            f.light.ambient = l->AmbientColor();
            break;
        }
    }
    f.light.direction = glm::normalize(f.light.direction);

    // Meshes.
    for (size_t i = 0; i < drawers_.size();) {
        MeshDrawer* d = drawers_[i].Get();
        if (!d) {  // destroyed without being disabled
            drawers_[i] = drawers_.back();
            if (MeshDrawer* moved = drawers_[i].Get()) moved->rendererIndex = static_cast<int>(i);
            drawers_.pop_back();
            continue;
        }
        ++i;
        const glm::mat4& world = d->Node().WorldMatrix();
        const auto& slots = d->MaterialSlots();
        if (const MeshModel* m = d->Model().Get()) {
            const auto& parts = m->Parts();
            const auto& locals = m->LocalMatrices();
            for (size_t p = 0; p < parts.size(); ++p) {
                const size_t s = static_cast<size_t>(parts[p].slot);
                const Material* mat = slots.empty()       ? &DefaultMaterial()
                                      : s < slots.size() ? slots[s].Get()
                                                         : slots[0].Get();
                if (mat) AddMesh(Mesh::Primitive(parts[p].mesh), world * locals[p], *mat, parts[p].slot, camForward);
            }
            continue;
        }
        const Mesh& mesh = d->GetMesh();
        if (slots.empty()) AddMesh(mesh, world, DefaultMaterial(), 0, camForward);
        for (size_t s = 0; s < slots.size(); ++s)
            if (const Material* mat = slots[s].Get()) AddMesh(mesh, world, *mat, static_cast<int>(s), camForward);
    }
    for (auto& [key, b] : batches_)
        if (!b->models.empty()) f.opaque.push_back(b.get());
    std::sort(f.opaque.begin(), f.opaque.end(), [](const MeshBatch* a, const MeshBatch* b) {
        if (a->slot != b->slot) return a->slot < b->slot;
        if (a->mesh->id != b->mesh->id) return a->mesh->id < b->mesh->id;
        return a->material < b->material;
    });
    std::sort(f.transparent.begin(), f.transparent.end(),
              [](const MeshBatch* a, const MeshBatch* b) { return a->sortDistance > b->sortDistance; });

    // Labels: never mirrored or upside down, whichever way the camera sees them.
    const Font& font = Font::Default();
    for (const auto& r : texts_) {
        const WorldText* t = r.Get();
        if (!t || !t->IsActiveAndEnabled() || t->Text().empty()) continue;
        const SceneNode& n = t->Node();
        const float size = t->Size() * n.WorldScale().y;
        glm::vec3 right = camRight, up = camUp;
        if (!t->FaceCamera()) {
            right = n.Right();
            up = n.Up();
            const glm::vec3 toLabel = n.Position() - f.cameraPosition;
            // Seen from its front (+Z toward the camera): lay the line the other way.
            if (glm::dot(n.Forward(), toLabel) < 0.0f) right = -right;
            // Its up drawn pointing down the screen (a parent turned round):
            // half a turn in its own plane keeps it unmirrored and upright.
            // Sign of the screen-y change along up, perspective included.
            const float depth = glm::dot(toLabel, camForward);
            if (glm::dot(up, camUp) * depth - glm::dot(toLabel, camUp) * glm::dot(up, camForward) < 0.0f) {
                right = -right;
                up = -up;
            }
        }
        const float w = font.MeasureWidth(t->Text(), size);
        const float h = size * static_cast<float>(font.LineCount(t->Text()));
        const glm::vec2 frac = TextAnchorFraction(t->Alignment());
        const glm::vec3 origin = n.Position() + right * (-frac.x * w) + up * (-frac.y * h + h - font.Ascent() * size);
        auto emit = [&](const glm::vec4& color, glm::vec2 offset) {
            font.Layout(t->Text(), size, [&](const GlyphQuad& q) {
                AppendQuad(f.labels, origin, right, up, q.min + offset, q.max + offset, q.uvMin, q.uvMax, color);
            });
        };
        if (t->OutlineWidth() > 0.0f && t->OutlineColor().a > 0.0f) {
            const float o = t->OutlineWidth() * size * 0.5f;
            for (int k = 0; k < 8; ++k) {
                const float a = 0.7853982f * k;
                emit(t->OutlineColor(), glm::vec2(std::cos(a), std::sin(a)) * o);
            }
        }
        emit(t->Color(), glm::vec2(0.0f));
    }

    // Billboards (particles).
    billboardScratch_.clear();
    for (const IBillboardSource* s : billboardSources_) s->CollectBillboards(billboardScratch_);
    if (const ParticleSystem* ps = runtime_.FindSubsystem<ParticleSystem>()) {
        ps->ForEachParticle([this](const Particle& p) {
            billboardScratch_.push_back(Billboard{p.position, p.size, p.color});
        });
    }
    const glm::vec2 white = font.WhiteUv();
    for (const Billboard& b : billboardScratch_) {
        const float h = b.size * 0.5f;
        AppendQuad(f.billboards, b.position, camRight, camUp, {-h, -h}, {h, h}, white, white, b.color);
    }

    CountStats();
    return f;
}

void Renderer::CountStats() {
    stats_ = RenderStats{};
    for (const MeshBatch* b : frame_.opaque) {
        stats_.drawCalls += 1;
        stats_.meshInstances += static_cast<int>(b->models.size());
        stats_.triangles += static_cast<int>(b->mesh->TriangleCount() * b->models.size());
    }
    for (const MeshBatch* b : frame_.transparent) {
        stats_.drawCalls += 1;
        stats_.meshInstances += 1;
        stats_.triangles += static_cast<int>(b->mesh->TriangleCount());
    }
    stats_.labelQuads = static_cast<int>(frame_.labels.size() / 6);
    if (!frame_.labels.empty()) stats_.drawCalls += 1;
    if (!frame_.billboards.empty()) stats_.drawCalls += 1;
    if (!frame_.lines.empty()) stats_.drawCalls += 1;
}

void Renderer::OnRender() {
    BuildDrawList();
    if (gpu_) gpu_->DrawScene(frame_, runtime_.GetDevice().ScreenWidth(), runtime_.GetDevice().ScreenHeight());
}

}  // namespace platform
