/*
 * Turns the listed drawers, labels, lines, particles and billboard sources into one FrameDrawList
 * per frame and hands it to the GPU backend when one is attached. Components are added and removed
 * between frames; each keeps its list position in rendererIndex, which must follow the entry
 * whenever it moves. A drawer's mesh and material choices are resolved once into DrawRoute records
 * and reused, so an ordinary frame only appends world matrices to batches. Setters, a changed or
 * dead model, and a used material that dies or switches transparency mark routes for resolving
 * again. BuildDrawList must take the camera and light first, then walk drawers, sort batches, lay
 * out labels and count totals last.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/animation/ParticleSystem.h"
#include "platform/core/Prefetch.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneNode.h"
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
// Linear search, so adding an item twice leaves one entry.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    for (const auto& r : list)
        if (r.Get() == &item) return;
    list.emplace_back(&item);
}
// Matches on the stored pointer through Raw, not Get, and drops entries that compare equal to null
// in the same pass.
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.Raw() == &item || r == nullptr; });
}
// How many entries ahead the walks over drawers and labels ask for what they
// will read: a drawer's node, then (once that has arrived) its parent, then
// its grandparent, which a moved node's world matrix needs too.
constexpr size_t kNodeAhead = 16;
// Each distance leaves the earlier request some steps to arrive. Entry 20 has its node asked for
// at i = 4, its parent at i = 10 and its grandparent at i = 15.
constexpr size_t kParentAhead = 10;
constexpr size_t kGrandparentAhead = 5;
constexpr size_t kLabelAhead = 8;
// The eight directions a label's outline copies are pushed out by.
const std::array<glm::vec2, 8>& OutlineDirections() {
    // Built on first use. The step is an eighth of a turn in radians, so k = 0 gives (1, 0) and k
    // = 2 gives about (0, 1).
    static const std::array<glm::vec2, 8> directions = [] {
        std::array<glm::vec2, 8> d;
        for (int k = 0; k < 8; ++k) {
            const float a = 0.7853982f * k;
            d[static_cast<size_t>(k)] = glm::vec2(std::cos(a), std::sin(a));
        }
        return d;
    }();
    return directions;
}
// One shared object for drawers without slots. AddRoute recognises it by its address, so it must
// stay a single instance.
const Material& DefaultMaterial() {
    static const Material m(glm::vec4(0.8f, 0.8f, 0.82f, 1.0f));
    return m;
}
}  // namespace

Renderer::Renderer(Runtime& runtime) : runtime_(runtime) {}
// Defined here, where GlBackend is a complete type, as the unique_ptr in gpu_ needs in order to
// delete it.
Renderer::~Renderer() = default;

// Takes ownership and destroys a backend attached before. While gpu_ is null, OnRender still
// builds the list but draws nothing.
void Renderer::AttachGpu(std::unique_ptr<GlBackend> gpu) { gpu_ = std::move(gpu); }

// A tagged camera wins at once, wherever it stands in the list. Otherwise the earliest usable one
// is returned, or nullptr if all are dead or inactive.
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
// An index of zero or more means already listed, so a second call does nothing. The node pointer
// is stored beside the reference and may be read only while the label lives.
void Renderer::Add(WorldText& t) {
    if (t.rendererIndex >= 0) return;
    t.rendererIndex = static_cast<int>(texts_.size());
    texts_.push_back(LabelEntry{Ref<WorldText>(&t), &t.Node()});
}

// Blanks the entry instead of erasing it, so the indexes of the other labels stay right and their
// order is kept. AddLabels closes the gap on its next walk. The Raw comparison rejects an index
// that now belongs to another label.
void Renderer::Remove(WorldText& t) {
    const int i = t.rendererIndex;
    if (i < 0 || i >= static_cast<int>(texts_.size()) || texts_[i].text.Raw() != &t) return;
    texts_[i] = LabelEntry{};
    t.rendererIndex = -1;
}

void Renderer::Add(MeshDrawer& d) {
    if (d.rendererIndex >= 0) return;
    d.rendererIndex = static_cast<int>(drawers_.size());
    DrawerEntry& e = drawers_.emplace_back();
    e.drawer = Ref<MeshDrawer>(&d);
    e.node = &d.Node();
}

// RemoveEntry does not touch the index of the drawer that leaves, so it is reset here; otherwise a
// later Add would take it as still listed.
void Renderer::Remove(MeshDrawer& d) {
    const int i = d.rendererIndex;
    if (i < 0 || i >= static_cast<int>(drawers_.size()) || drawers_[i].drawer.Raw() != &d) return;
    RemoveEntry(static_cast<size_t>(i));
    d.rendererIndex = -1;
}

// Only sets a flag, so several setter calls between two frames cost one Resolve in the next
// BuildDrawList.
void Renderer::Refresh(MeshDrawer& d) {
    const int i = d.rendererIndex;
    if (i >= 0 && i < static_cast<int>(drawers_.size()) && drawers_[i].drawer.Raw() == &d) drawers_[i].stale = true;
}

// Fills the hole with the last entry, which is quick but changes the order of drawers. The moved
// drawer must learn its new index, or its own Remove and Refresh would miss it. The route range
// goes back first, while the entry still holds it.
void Renderer::RemoveEntry(size_t i) {
    GiveBackRoutes(drawers_[i].firstRoute, drawers_[i].routeCapacity);
    if (i + 1 != drawers_.size()) {
        drawers_[i] = std::move(drawers_.back());
        if (MeshDrawer* moved = drawers_[i].drawer.Get()) moved->rendererIndex = static_cast<int>(i);
    }
    drawers_.pop_back();
}

// Two vertices per line, using the white texel so the colour comes out plain. The line waits in
// pendingLines_ and belongs to the next built frame only.
void Renderer::DrawDebugLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) {
    const glm::vec2 white = Font::Default().WhiteUv();
    pendingLines_.push_back({from, white, color});
    pendingLines_.push_back({to, white, color});
}

// Null and repeated sources are ignored. The list holds plain pointers, so a source must be
// removed before it is destroyed.
void Renderer::AddBillboardSource(const IBillboardSource* s) {
    if (s && std::find(billboardSources_.begin(), billboardSources_.end(), s) == billboardSources_.end())
        billboardSources_.push_back(s);
}
void Renderer::RemoveBillboardSource(const IBillboardSource* s) { std::erase(billboardSources_, s); }

// The key packs the material address in the low 48 bits, mesh id + 1 in the next 8 and the slot in
// the top 8. Mesh id 1 in slot 2 gives 2 << 48 and 2 << 56 on top of the address. The fields stay
// apart only while the address fits 48 bits and mesh id + 1 stays below 256.
MeshBatch& Renderer::BatchFor(int slot, const Mesh* mesh, const Material* material) {
    const uint64_t key = reinterpret_cast<uintptr_t>(material) | (static_cast<uint64_t>(mesh->id + 1) << 48) |
                         (static_cast<uint64_t>(std::min(slot, 255)) << 56);
    auto& b = batches_[key];
    // Batches are held by pointer, so their addresses stay put when the map grows; resolved routes
    // keep those addresses from frame to frame.
    if (!b) {
        b = std::make_unique<MeshBatch>();
        b->mesh = mesh;
        b->material = material;
        b->slot = slot;
    }
    return *b;
}

// Each see-through instance gets a batch of its own, because it must be sorted by itself. Batches
// come from a pool that is reused from the start each frame, which also keeps the storage of their
// models vectors.
void Renderer::AddTransparent(const Mesh& mesh, const glm::mat4& model, const Material& mat, int slot,
                              const glm::vec3& camForward) {
    if (transparentUsed_ == transparentPool_.size()) transparentPool_.push_back(std::make_unique<MeshBatch>());
    MeshBatch& b = *transparentPool_[transparentUsed_++];
    b.mesh = &mesh;
    b.material = &mat;
    b.slot = slot;
    b.color = mat.Color();
    b.transparent = true;
    b.models.assign(1, model);
    // Depth of the model's origin along the camera's forward axis, not its straight-line distance.
    // With the camera at z = -10 looking along +Z, an object at z = 0 gets 10 whatever its x.
    b.sortDistance = glm::dot(glm::vec3(model[3]) - frame_.cameraPosition, camForward);
    frame_.transparent.push_back(&b);
}

void Renderer::AddRoute(std::vector<DrawRoute>& out, const Mesh& mesh, const Material& mat, int slot,
                        const glm::mat4* local) {
    DrawRoute& r = out.emplace_back();
    r.mesh = &mesh;
    r.material = &mat;
    r.local = local;
    r.slot = slot;
    // Only opaque materials get a batch here. A route left without one is sent to AddTransparent
    // by BuildDrawList.
    if (!mat.Transparent()) r.batch = &BatchFor(slot, &mesh, &mat);
    if (&mat == &DefaultMaterial()) return;  // never changes
    // Records each material once, with the transparency its routes were built for, so
    // CheckUsedMaterials can notice a change. Colour is not recorded because it is read afresh
    // each frame.
    if (usedMaterialIndex_.try_emplace(&mat, usedMaterials_.size()).second)
        usedMaterials_.push_back(UsedMaterial{Ref<Material>(const_cast<Material*>(&mat)), mat.Transparent()});
}

// Works out what a drawer draws and stores it as a run of routes in routes_. The routes hold raw
// pointers to materials and to the model's matrices, so they must be rebuilt before use once
// either goes or the model's parts change.
void Renderer::Resolve(DrawerEntry& e, const MeshDrawer& d) {
    std::vector<DrawRoute>& out = routeScratch_;
    out.clear();
    e.model = Ref<MeshModel>();
    e.modelRevision = 0;
    const auto& slots = d.MaterialSlots();
    if (const MeshModel* m = d.Model().Get()) {
        e.model = d.Model();
        e.modelRevision = m->Revision();
        const auto& parts = m->Parts();
        const auto& locals = m->LocalMatrices();
        // With 3 slots, a part bound to slot 5 takes the material of slot 0 but keeps 5 as its
        // slot for sorting. A slot holding no material gives null, and the part then gets no
        // route.
        for (size_t p = 0; p < parts.size(); ++p) {
            const size_t s = static_cast<size_t>(parts[p].slot);
            const Material* mat = slots.empty()       ? &DefaultMaterial()
                                  : s < slots.size() ? slots[s].Get()
                                                     : slots[0].Get();
            if (mat) AddRoute(out, Mesh::Primitive(parts[p].mesh), *mat, parts[p].slot, &locals[p]);
        }
    } else {
        const Mesh& mesh = d.GetMesh();
        if (slots.empty()) AddRoute(out, mesh, DefaultMaterial(), 0, nullptr);
        // Each filled slot draws the whole mesh again. With slots 0 and 2 filled and 1 empty there
        // are two routes, and slot 2 is drawn later.
        for (size_t s = 0; s < slots.size(); ++s)
            if (const Material* mat = slots[s].Get()) AddRoute(out, mesh, *mat, static_cast<int>(s), nullptr);
    }
    // A range is replaced only when it is too small. Going from 4 routes to 2 keeps the capacity
    // of 4 and lowers routeCount.
    if (out.size() > e.routeCapacity) {
        GiveBackRoutes(e.firstRoute, e.routeCapacity);
        e.routeCapacity = static_cast<uint32_t>(out.size());
        e.firstRoute = TakeRoutes(e.routeCapacity);
    }
    std::copy(out.begin(), out.end(), routes_.begin() + e.firstRoute);
    e.routeCount = static_cast<uint32_t>(out.size());
    e.stale = false;
}

// Routes depend on a material being alive and on its transparency, which decides between batch and
// pool. One mismatch marks all drawers stale, and their Resolve calls fill the record again. It
// has to run before the drawer walk, which reads through the routes.
void Renderer::CheckUsedMaterials() {
    for (const UsedMaterial& u : usedMaterials_) {
        const Material* m = u.material.Get();
        if (m && m->Transparent() == u.transparent) continue;
        usedMaterials_.clear();
        usedMaterialIndex_.clear();
        for (DrawerEntry& e : drawers_) e.stale = true;
        // The vector being looped over has just been cleared, so the loop must end here.
        return;
    }
}

// Reuses a freed range of exactly this size, or else extends routes_. With 10 routes stored and no
// free range of 3, the result is 10 and the size becomes 13. Extending can move the storage, so
// entries keep indexes and not pointers.
uint32_t Renderer::TakeRoutes(uint32_t count) {
    if (count < freeRanges_.size() && !freeRanges_[count].empty()) {
        const uint32_t first = freeRanges_[count].back();
        freeRanges_[count].pop_back();
        return first;
    }
    const auto first = static_cast<uint32_t>(routes_.size());
    routes_.resize(routes_.size() + count);
    return first;
}

// freeRanges_ is indexed by range length and lists the starts of free ranges. A count of zero
// means the entry had no range yet.
void Renderer::GiveBackRoutes(uint32_t first, uint32_t count) {
    if (count == 0) return;
    if (count >= freeRanges_.size()) freeRanges_.resize(count + 1);
    freeRanges_[count].push_back(first);
}

const FrameDrawList& Renderer::BuildDrawList() {
    FrameDrawList& f = frame_;
    f.opaque.clear();
    f.transparent.clear();
    f.labels.clear();
    f.billboards.clear();
    // Takes the queued lines and leaves last frame's buffer for new ones, so both keep their
    // capacity.
    f.lines.swap(pendingLines_);
    pendingLines_.clear();
    // Batches are emptied but not erased, since resolved routes still point to them.
    for (auto& [key, b] : batches_) b->models.clear();
    transparentUsed_ = 0;

    Camera* cam = MainCamera();
    f.hasCamera = cam != nullptr;
    glm::vec3 camForward(0, 0, 1), camRight(1, 0, 0), camUp(0, 1, 0);
    // Without a camera the view and projection keep their former values, hasCamera is false, and
    // the axes set above serve for sorting and for facing labels.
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
    // The direction must not have zero length, or the division would yield NaN.
    f.light.direction = glm::normalize(f.light.direction);

    // Meshes.
    CheckUsedMaterials();
    for (size_t i = 0; i < drawers_.size();) {
        // Drawers and their nodes lie all over the heap: ask for those a few
        // entries on while this one is worked on.
        if (i + kNodeAhead < drawers_.size()) {
            const DrawerEntry& next = drawers_[i + kNodeAhead];
            __builtin_prefetch(next.drawer.LifeRef().get());
            PrefetchObject(next.node);
        }
        // (A node is read only while its drawer lives.)
        if (i + kParentAhead < drawers_.size())
            if (const DrawerEntry& next = drawers_[i + kParentAhead]; next.drawer.IsAlive())
                if (const SceneNode* p = next.node->Parent()) PrefetchObject(p);
        if (i + kGrandparentAhead < drawers_.size())
            if (const DrawerEntry& next = drawers_[i + kGrandparentAhead]; next.drawer.IsAlive())
                if (const SceneNode* p = next.node->Parent())
                    if (const SceneNode* g = p->Parent()) PrefetchObject(g);
        DrawerEntry& e = drawers_[i];
        const MeshDrawer* d = e.drawer.Get();
        if (!d) {  // destroyed without being disabled
            // The last entry now stands at i, so the loop goes on without advancing and looks at
            // the same index again.
            RemoveEntry(i);
            continue;
        }
        ++i;
        // The revision is read only after IsAlive has confirmed the model. A dead model makes
        // Resolve fall back to the drawer's single mesh and clear e.model, so it does not trigger
        // again.
        if (e.stale || (e.model.Raw() && (!e.model.IsAlive() || e.model.Raw()->Revision() != e.modelRevision)))
            Resolve(e, *d);
        const glm::mat4& world = e.node->WorldMatrix();
        // Taken after Resolve, which can grow routes_ and move its storage.
        const DrawRoute* r = routes_.data() + e.firstRoute;
        for (const DrawRoute* end = r + e.routeCount; r != end; ++r) {
            if (r->batch)
                r->batch->models.push_back(r->local ? world * *r->local : world);
            else
                AddTransparent(*r->mesh, r->local ? world * *r->local : world, *r->material, r->slot, camForward);
        }
    }
    for (auto& [key, b] : batches_) {
        // Unused batches are skipped before their material pointer is read, as that material may
        // be gone.
        if (b->models.empty()) continue;
        b->color = b->material->Color();
        f.opaque.push_back(b.get());
    }
    // Slot comes first so that a later slot paints over an earlier one on the same mesh. Mesh id
    // and material address only settle the order within a slot.
    std::sort(f.opaque.begin(), f.opaque.end(), [](const MeshBatch* a, const MeshBatch* b) {
        if (a->slot != b->slot) return a->slot < b->slot;
        if (a->mesh->id != b->mesh->id) return a->mesh->id < b->mesh->id;
        return a->material < b->material;
    });
    // Farthest first, so nearer see-through surfaces blend over those behind them.
    std::sort(f.transparent.begin(), f.transparent.end(),
              [](const MeshBatch* a, const MeshBatch* b) { return a->sortDistance > b->sortDistance; });

    AddLabels(camRight, camUp, camForward);

    // Billboards (particles).
    billboardScratch_.clear();
    for (const IBillboardSource* s : billboardSources_) s->CollectBillboards(billboardScratch_);
    if (const ParticleSystem* ps = runtime_.FindSubsystem<ParticleSystem>()) {
        ps->ForEachParticle([this](const Particle& p) {
            billboardScratch_.push_back(Billboard{p.position, p.size, p.color});
        });
    }
    const glm::vec2 white = Font::Default().WhiteUv();
    for (const Billboard& b : billboardScratch_) {
        // Corners are offsets from the centre: size 2 gives -1 to 1 along the camera's right and
        // up axes, so the quad faces the camera.
        const float h = b.size * 0.5f;
        AppendQuad(f.billboards, b.position, camRight, camUp, {-h, -h}, {h, h}, white, white, b.color);
    }

    CountStats();
    return f;
}

// Lays out the visible labels as world-space triangles in frame_.labels and compacts texts_ in the
// same walk. It needs the camera position already set in frame_.
void Renderer::AddLabels(const glm::vec3& camRight, const glm::vec3& camUp, const glm::vec3& camForward) {
    FrameDrawList& f = frame_;
    const Font& font = Font::Default();
    // Labels of destroyed or removed entries are dropped as the walk goes,
    // the rest close up in their order.
    size_t kept = 0;
    for (size_t i = 0; i < texts_.size(); ++i) {
        if (i + kLabelAhead < texts_.size()) {
            const LabelEntry& next = texts_[i + kLabelAhead];
            __builtin_prefetch(next.text.LifeRef().get());
            const char* text = reinterpret_cast<const char*>(next.text.Raw());
            PrefetchBytes(text, sizeof(WorldText));
            if (next.node) PrefetchObject(next.node);
        }
        WorldText* t = texts_[i].text.Get();
        if (!t) continue;
        // With entries A, blank, C, the third moves to place 1 and C's index becomes 1.
        if (kept != i) {
            texts_[kept] = std::move(texts_[i]);
            t->rendererIndex = static_cast<int>(kept);
        }
        // The place is kept before the visibility test, so a disabled or empty label stays listed.
        const SceneNode& n = *texts_[kept++].node;
        // Labels: never mirrored or upside down, whichever way the camera sees them.
        if (!t->IsActiveAndEnabled() || t->Text().empty()) continue;
        const std::string& text = t->Text();
        // The vertical world scale sets the whole text size, so a stretched x scale does not widen
        // the letters.
        const float size = t->Size() * n.WorldScale().y;
        const glm::vec3 position = n.Position();
        glm::vec3 right = camRight, up = camUp;
        if (!t->FaceCamera()) {
            const glm::quat rotation = n.Rotation();
            right = rotation * glm::vec3(1, 0, 0);
            up = rotation * glm::vec3(0, 1, 0);
            const glm::vec3 toLabel = position - f.cameraPosition;
            // Seen from its front (+Z toward the camera): lay the line the other way.
            if (glm::dot(rotation * glm::vec3(0, 0, 1), toLabel) < 0.0f) right = -right;
            // Its up drawn pointing down the screen (a parent turned round):
            // half a turn in its own plane keeps it unmirrored and upright.
            // Sign of the screen-y change along up, perspective included.
            const float depth = glm::dot(toLabel, camForward);
            // Screen height goes as (p . camUp) / depth. Its derivative along up has this
            // expression over depth squared, which is positive and can be left out. A label
            // straight ahead at depth 10 with up opposite to camUp gives -10 and is turned.
            if (glm::dot(up, camUp) * depth - glm::dot(toLabel, camUp) * glm::dot(up, camForward) < 0.0f) {
                right = -right;
                up = -up;
            }
        }
        const float w = font.MeasureWidth(text, size);
        const float h = size * static_cast<float>(font.LineCount(text));
        const glm::vec2 frac = TextAnchorFraction(t->Alignment());
        // Moves from the anchor to the first baseline. Two lines of size 1 have h = 2; with a
        // fraction of 0.5 and ascent 0.8 the baseline sits at -1 + 2 - 0.8 = 0.2, so the block
        // spans -1 to 1.
        const glm::vec3 origin = position + right * (-frac.x * w) + up * (-frac.y * h + h - font.Ascent() * size);
        // Laid out once, drawn once per outline offset and once in its colour.
        glyphScratch_.clear();
        font.Layout(text, size, [this](const GlyphQuad& q) { glyphScratch_.push_back(q); });
        const bool outlined = t->OutlineWidth() > 0.0f && t->OutlineColor().a > 0.0f;
        const size_t first = f.labels.size();
        // Six vertices per glyph, with eight outline copies plus the fill when outlined: 5 glyphs
        // need 270. The size must match what emit writes, and the pointer is taken afterwards
        // because resizing can move the storage.
        f.labels.resize(first + glyphScratch_.size() * 6 * (outlined ? 9 : 1));
        SpriteVertex* out = f.labels.data() + first;
        auto emit = [&](const glm::vec4& color, glm::vec2 offset) {
            for (const GlyphQuad& q : glyphScratch_)
                out = WriteQuad(out, origin, right, up, q.min + offset, q.max + offset, q.uvMin, q.uvMax, color);
        };
        if (outlined) {
            // The offset scales with the text: width 0.2 at size 1 pushes each copy out by 0.1.
            const float o = t->OutlineWidth() * size * 0.5f;
            for (const glm::vec2& direction : OutlineDirections()) emit(t->OutlineColor(), direction * o);
        }
        // The fill goes in after the outline copies, so its triangles come later in the buffer.
        emit(t->Color(), glm::vec2(0.0f));
    }
    // Cuts off the tail left behind by the entries that moved forward.
    texts_.resize(kept);
}

// Derives the totals from the finished lists, so it works without a GPU. An opaque batch counts as
// one call: 3 instances of a 12-triangle mesh add 1 call and 36 triangles.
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
    // Outline copies are included, so an outlined glyph counts as 9 quads.
    stats_.labelQuads = static_cast<int>(frame_.labels.size() / 6);
    if (!frame_.labels.empty()) stats_.drawCalls += 1;
    if (!frame_.billboards.empty()) stats_.drawCalls += 1;
    if (!frame_.lines.empty()) stats_.drawCalls += 1;
}

// The list is built even with no backend, which keeps the frame data and statistics current in
// headless runs.
void Renderer::OnRender() {
    BuildDrawList();
    if (gpu_) gpu_->DrawScene(frame_, runtime_.GetDevice().ScreenWidth(), runtime_.GetDevice().ScreenHeight());
}

}  // namespace platform
