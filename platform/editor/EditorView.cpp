/*
 * Runs the level editor: ImGui panels around a 3D preview of one document. Each OnGui pass gathers
 * input, rebuilds the preview if the session's revision moved, draws the panels, and then handles
 * shortcuts, the pointer, the camera and the selection's outline. Document edits go to session_,
 * mostly through Act, which turns exceptions into a status line; the changed revision then
 * triggers the next rebuild. Drags are the exception to that path: they move preview objects
 * directly while the button is held and become one session edit on release. The panel rectangles
 * collected while drawing decide whether the pointer belongs to the GUI or to the view, so the
 * drawing has to come before the pointer handling.
 */
#include "platform/editor/EditorView.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/editor/EditorInput.h"
#include "platform/editor/TextFileWriter.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

#include <glm/gtc/constants.hpp>

namespace fs = std::filesystem;

namespace platform::editor {

namespace {

// Panel sizes in pixels of the window.
constexpr float kToolbarHeight = 34.0f;
// The two side panels share these widths with the check and help windows, which place themselves
// in the space between.
constexpr float kLeftWidth = 300.0f;
constexpr float kRightWidth = 380.0f;
// A press that moves less than this many pixels is a click, not a drag.
constexpr float kDragSlop = 4.0f;

// These rows are plain text and are not tied to the bindings; a change in HandleShortcuts or
// HandleViewPointer needs a matching change here.
const char* kHelp[][2] = {
    {"Click", "select what is under the pointer"},
    {"Drag", "move the selection on the ground (snaps to the grid)"},
    {"Drag the blue ring", "turn the selection about its upright axis (15 degree steps)"},
    {"Drag the red square", "scale the selection (steps of 0.1)"},
    {"Right drag / Q E", "orbit the view"},
    {"Wheel / Z X", "zoom"},
    {"W A S D / arrows", "pan the view"},
    {"F", "frame the selection (or the whole level)"},
    {"Ctrl+Z", "undo"},
    {"Ctrl+Y, Ctrl+Shift+Z", "redo"},
    {"Ctrl+D", "duplicate the selection"},
    {"Delete", "delete the selection"},
    {"Ctrl+S", "check and save"},
    {"G", "grid snapping on/off"},
    {"F5", "playtest the current state"},
    {"Escape", "select nothing"},
    {"F1", "this help"},
};

// The rotation files write ([x, y, z] degrees) as the loader turns it into a quaternion.
glm::quat EulerToQuat(const glm::vec3& degrees) {
    // Read from right to left: z is applied first, then x, then y. HandleViewPointer shows a
    // turned object through this, so the order must stay the loader's, or the object would jump
    // when the document is shown again after the release.
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Gives the fallback for null, for an array of another length and for one with a non-number in it,
// so callers can pass a key's value unchecked.
glm::vec3 Vec3Of(const Json& j, const glm::vec3& fallback) {
    if (!j.is_array() || j.size() != 3) return fallback;
    for (const auto& e : j)
        if (!e.is_number()) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

FieldShape ShapeOf(FieldKind kind) {
    FieldShape s;
    s.kind = kind;
    return s;
}

// Handles are this many pixels wide on the screen, whatever the zoom.
constexpr float kHandlePixels = 14.0f;

std::string EntryLabel(EditSession& s, const EntryPath& p) {
    const Json& e = s.Document().Entry(p);
    std::string label = s.DisplayName(p);
    if (e.contains("id") && e["id"].is_string()) label += "  #" + e["id"].get<std::string>();
    return label;
}

}  // namespace

EditorView::EditorView() = default;
EditorView::~EditorView() = default;

void EditorView::OnEnable() {
    if (!input_) input_ = std::make_unique<EditorInput>();
    // The editor wants room: widen a portrait game window once.
    if (SDL_Window* w = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr) {
        // Sizes here are in window points. A window already 1200 or wider is left as it is, so
        // enabling the view again does not undo the user's own resizing.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww < 1200) SDL_SetWindowSize(w, 1280, 900);
    }
}

void EditorView::OnDisable() {
    // Once TakeSession has moved the session out, disabling the view leaves the file as it was
    // last written.
    if (session_) WriteViewState();
}

void EditorView::Open(EditorSetup setup) {
    setup_ = std::move(setup);
    const std::string root = Runtime::Current().Assets().Root();
    // The document is read from the full path but keeps the asset-relative one as its name, which
    // Save later joins to the asset root again.
    SceneDocument doc = SceneDocument::FromFile((fs::path(root) / setup_.document).string(), setup_.document);
    Restore(EditSession(std::move(doc), root), EditorViewState{});
    FrameDocument();
}

void EditorView::Restore(EditorSetup setup, EditSession session, const EditorViewState& view) {
    setup_ = std::move(setup);
    Restore(std::move(session), view);
}

// Installs a session and drops what was cached for the previous one. Revisions count per session,
// so an old cached number could happen to equal the new session's; the value ~0 stands for "no
// revision" and forces the preview, the id choices and the asset list to be built anew. Both Open
// and the other overload end up here, and the passed view supplies the camera and the selection.
void EditorView::Restore(EditSession session, const EditorViewState& view) {
    session_ = std::make_unique<EditSession>(std::move(session));
    preview_ = std::make_unique<ScenePreview>(Runtime::Current());
    builtRevision_ = ~uint64_t(0);
    camera_ = view.camera;
    session_->Select(view.selection);
    fields_.Reset();
    assets_.clear();
    assetSelected_ = -1;
    problems_.clear();
    choicesRevision_ = documentAssetsRevision_ = ~uint64_t(0);
    templateList_.clear();
    assetNames_.clear();
    status_ = "Opened " + session_->Document().Name();
}

std::unique_ptr<EditSession> EditorView::TakeSession() {
    // The preview goes first, as it shows the session's document. Afterwards session_ is null:
    // OnGui stops after gathering input, and Save returns false.
    preview_.reset();
    return std::move(session_);
}

EditorViewState EditorView::ViewState() const {
    EditorViewState v;
    v.camera = camera_;
    if (session_) v.selection = session_->Selection();
    return v;
}

std::string EditorView::ViewStatePath() const {
    return (fs::path(Runtime::Current().PersistentDataPath()) / "editor-view.json").string();
}

// Writes the camera, the screen size, the selection and the toolbar button positions as JSON. The
// eye is written although it follows from the other camera values, so a reader need not repeat
// that calculation. Called after a successful save and when the view is disabled.
void EditorView::WriteViewState() const {
    const glm::vec3 eye = camera_.Eye();
    Json j = Json::object();
    j["document"] = session_ ? session_->Document().Name() : "";
    auto vec = [](const glm::vec3& v) { return Json::array({FloatValue(v.x), FloatValue(v.y), FloatValue(v.z)}); };
    j["eye"] = vec(eye);
    j["target"] = vec(camera_.target);
    j["yaw"] = FloatValue(camera_.yaw);
    j["pitch"] = FloatValue(camera_.pitch);
    j["distance"] = FloatValue(camera_.distance);
    j["fieldOfView"] = FloatValue(camera_.fieldOfView);
    const Device& device = Runtime::Current().GetDevice();
    j["screen"] = {device.ScreenWidth(), device.ScreenHeight()};
    // An explicit null is written when nothing is selected, so the key is present either way.
    j["selection"] = session_ && session_->Selection() ? Json(*session_->Selection()) : Json();
    // Where the toolbar's buttons were last drawn (pixels, top-left origin).
    j["saveButton"] = {FloatValue(saveButton_.x), FloatValue(saveButton_.y)};
    j["playButton"] = {FloatValue(playButton_.x), FloatValue(playButton_.y)};
    std::error_code ec;
    fs::create_directories(fs::path(ViewStatePath()).parent_path(), ec);
    WriteTextFileAtomically(ViewStatePath(), WriteReadableJson(j), "editor-view.json");
}

void EditorView::FrameDocument() {
    if (!preview_ || !session_) return;
    // Bounds come from the preview's objects, so it must match the document first. It can be
    // behind when Open calls this straight after Restore, or when an edit came earlier in the same
    // pass.
    if (builtRevision_ != session_->Revision()) {
        preview_->Rebuild(session_->Document());
        builtRevision_ = session_->Revision();
    }
    glm::vec3 lo, hi;
    const EntryPath what = session_->Selection() ? *session_->Selection() : EntryPath{0};
    bool any = preview_->Bounds(what, lo, hi);
    if (!any && session_->Document().Kind() == DocumentKind::Scene) {
        for (size_t i = 0; i < session_->Document().RootCount(); ++i) {
            glm::vec3 a, b;
            if (!preview_->Bounds({i}, a, b)) continue;
            // lo and hi hold nothing usable until the first root with bounds is found, so that
            // root's box is taken as it is and later ones only widen it.
            lo = any ? glm::min(lo, a) : a;
            hi = any ? glm::max(hi, b) : b;
            any = true;
        }
    }
    // Frames the sphere around the box: for corners (0,0,0) and (4,0,3) the centre is (2,0,1.5)
    // and the radius half the diagonal, 2.5.
    if (any) camera_.Frame((lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f);
}

// Wraps an edit made from the GUI. An exception must not leave OnGui halfway, since that would
// skip the ImGui End and Pop calls still due, so it ends here as a status line and a log warning.
// After an edit that worked the field editors are reset, because what they hold may no longer
// match the document.
void EditorView::Act(const std::string& what, const std::function<void()>& edit) {
    try {
        edit();
        fields_.Reset();
    } catch (const std::exception& e) {
        status_ = what + ": " + e.what();
        Runtime::Current().GetLog().Warning(status_);
    }
}

// Checks first, then writes the document and the modified assets. Problems stop the first attempt
// and set confirmSave_, which makes DrawProblems ask; its "Save anyway" button calls back with
// evenWithProblems true. The check runs again on that second call, so the problem list is current
// in either case.
bool EditorView::Save(bool evenWithProblems) {
    if (!session_) return false;
    problems_.clear();
    if (setup_.check) {
        try {
            problems_ = setup_.check->Check(session_->Document());
        } catch (const std::exception& e) {
            // A check that throws counts as one problem without an entry, so it holds up the save
            // just as a real finding does and can be overridden in the same way.
            problems_.push_back({std::nullopt, std::string("the check failed: ") + e.what()});
        }
    }
    if (!problems_.empty() && !evenWithProblems) {
        confirmSave_ = true;
        status_ = "Not saved: the check found " + std::to_string(problems_.size()) + " problem(s)";
        return false;
    }
    confirmSave_ = false;
    const std::string root = Runtime::Current().Assets().Root();
    const std::string text = session_->Document().Text();
    std::string error = WriteTextFileAtomically((fs::path(root) / session_->Document().Name()).string(), text,
                                                session_->Document().Name());
    // Stops at the first error: once error is set, the remaining assets are skipped and the
    // message of the one that failed is kept.
    for (auto& a : assets_)
        if (error.empty() && a->IsModified()) error = a->Save();
    if (!error.empty()) {
        status_ = "Not saved: " + error;
        Runtime::Current().GetLog().Error(status_);
        return false;
    }
    // Reached only when the document and each modified asset were written, so a failed save leaves
    // the session's modified mark alone.
    session_->Document().Rebase();
    session_->MarkSaved();
    status_ = problems_.empty() ? "Saved " + session_->Document().Name()
                                : "Saved " + session_->Document().Name() + " with " +
                                      std::to_string(problems_.size()) + " problem(s)";
    Runtime::Current().GetLog().Info(status_);
    WriteViewState();
    return true;
}

// ---- GUI pass -------------------------------------------------------------

void EditorView::OnGui() {
    // Input is gathered before the session test, so wheel and text events are taken over even
    // while there is no session, and do not pile up for the first pass that has one.
    if (!input_) input_ = std::make_unique<EditorInput>();
    input_->BeginFrame();
    if (!session_) return;
    if (builtRevision_ != session_->Revision()) {
        // The revision is recorded even when the rebuild fails. A document that does not load is
        // therefore tried once per revision, not in every frame, and the next edit or undo tries
        // again.
        if (!preview_->Rebuild(session_->Document())) status_ = "The level does not load: " + preview_->Error();
        builtRevision_ = session_->Revision();
    }
    // Filled again by RememberPanel as the windows below are drawn; OverPanel, used by
    // HandleViewPointer, thus sees this pass's layout.
    panels_.clear();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 6));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    DrawToolbar();
    DrawTree();
    DrawPalette();
    DrawInspector();
    DrawAssets();
    DrawProblems();
    if (showHelp_) DrawHelp();
    ImGui::PopStyleVar(2);
    HandleShortcuts();
    HandleViewPointer();
    UpdateCamera();
    DrawSelection();
    if (playRequested_) {
        // Cleared before the drag test, so a request made during a drag is dropped and does not
        // start by itself on release.
        playRequested_ = false;
        if (dragging_) return;  // finish the drag first
        setup_.playtest(*this);  // may take the session: nothing after this
    }
}

void EditorView::RememberPanel() {
    // Asks ImGui for the current window, so it has to be called between that window's Begin and
    // End.
    const ImVec2 p = ImGui::GetWindowPos(), s = ImGui::GetWindowSize();
    panels_.push_back({p.x, p.y, s.x, s.y});
}

bool EditorView::OverPanel(const glm::vec2& q) const {
    // The left and top edges belong to a panel and the right and bottom edges do not, so a point
    // on the border of two adjoining panels counts for one of them.
    for (const PanelRect& r : panels_)
        if (q.x >= r.x && q.x < r.x + r.w && q.y >= r.y && q.y < r.y + r.h) return true;
    return false;
}

void EditorView::DrawToolbar() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(screen.x, kToolbarHeight));
    ImGui::Begin("##toolbar", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    // Reads the rectangle of the item drawn last, so it must be called directly after its button.
    // The centres end up in the file WriteViewState writes.
    const auto centre = [] {
        const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        return glm::vec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    };
    if (ImGui::Button("Save")) Save(false);
    saveButton_ = centre();
    ImGui::SameLine();
    if (ImGui::Button("Undo")) Act("Undo", [&] { session_->Undo(); });
    ImGui::SameLine();
    if (ImGui::Button("Redo")) Act("Redo", [&] { session_->Redo(); });
    ImGui::SameLine();
    // The copy is shifted by at least one unit, so that it does not sit on the original with a
    // fine grid: a step of 0.25 gives 1, a step of 2.5 gives 2.5. The shortcut in HandleShortcuts
    // uses the same rule.
    if (ImGui::Button("Duplicate") && session_->Selection())
        Act("Duplicate", [&] { session_->Duplicate(*session_->Selection(), std::max(gridStep_, 1.0f)); });
    ImGui::SameLine();
    if (ImGui::Button("Delete") && session_->Selection()) Act("Delete", [&] { session_->Delete(*session_->Selection()); });
    ImGui::SameLine();
    if (setup_.playtest) {
        // Only a request. The playtest may take the session, which the rest of this pass still
        // draws from, so OnGui starts it as its last step.
        if (ImGui::Button("Play (F5)")) playRequested_ = true;
        playButton_ = centre();
    }
    ImGui::SameLine();
    ImGui::Checkbox("Snap", &snap_);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(70);
    ImGui::DragFloat("##grid", &gridStep_, 0.05f, 0.05f, 10.0f, "grid %.2f");
    ImGui::SameLine();
    if (ImGui::Button("Help (F1)")) showHelp_ = !showHelp_;
    ImGui::SameLine();
    ImGui::Text("%s%s  %s", session_->Document().Name().c_str(), session_->IsModified() ? " *" : "", status_.c_str());
    RememberPanel();
    ImGui::End();
}

// Draws one row and, if it is open, its children by calling itself with the path extended by the
// child's index. Rows up to a path length of one start open, deeper ones closed. Rows named in the
// last check's problems are coloured and marked.
void EditorView::DrawTreeEntry(const EntryPath& path) {
    const SceneDocument& doc = session_->Document();
    const size_t children = doc.ChildCount(path);
    const bool selected = session_->Selection() == path;
    const bool problem = std::any_of(problems_.begin(), problems_.end(),
                                     [&](const CheckProblem& p) { return p.entry == path; });
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (selected) flags |= ImGuiTreeNodeFlags_Selected;
    if (children == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (path.size() <= 1) flags |= ImGuiTreeNodeFlags_DefaultOpen;
    if (problem) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.45f, 0.35f, 1.0f));
    // ImGui does not show what follows "##" but uses it in the row's identity, so two objects with
    // the same name still open and select separately.
    const std::string label = (problem ? "(!) " : "") + EntryLabel(*session_, path) + "##" + PathText(path);
    const bool open = ImGui::TreeNodeEx(label.c_str(), flags);
    if (problem) ImGui::PopStyleColor();
    // A click on the arrow only opens or closes the row; without the second test it would change
    // the selection too.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) session_->Select(path);
    if (open) {
        for (size_t i = 0; i < children; ++i) {
            EntryPath child = path;
            child.push_back(i);
            DrawTreeEntry(child);
        }
        ImGui::TreePop();
    }
}

void EditorView::DrawTree() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // DrawPalette starts at this same 0.55 split, so the two must change together. On a screen 900
    // pixels high the tree gets (900 - 34) * 0.55, about 476 pixels.
    const float height = (screen.y - kToolbarHeight) * 0.55f;
    ImGui::SetNextWindowPos(ImVec2(0, kToolbarHeight));
    ImGui::SetNextWindowSize(ImVec2(kLeftWidth, height));
    ImGui::Begin("Objects", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
    for (size_t i = 0; i < session_->Document().RootCount(); ++i) DrawTreeEntry({i});
    RememberPanel();
    ImGui::End();
}

void EditorView::DrawPalette() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    const float top = kToolbarHeight + (screen.y - kToolbarHeight) * 0.55f;
    ImGui::SetNextWindowPos(ImVec2(0, top));
    ImGui::SetNextWindowSize(ImVec2(kLeftWidth, screen.y - top));
    ImGui::Begin("Add", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
    ImGui::TextDisabled("Adds at the centre of the view");
    std::string group;
    for (size_t i = 0; i < setup_.palette.size(); ++i) {
        const PaletteItem& item = setup_.palette[i];
        // Compares with the item before only, so the setup has to list a group's items next to
        // each other; a group that comes back later gets a second heading.
        if (item.group != group) {
            group = item.group;
            ImGui::Separator();
            ImGui::TextUnformatted(group.c_str());
        }
        // The index keeps buttons with equal labels apart, as ImGui would otherwise give them one
        // identity.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Button(item.label.c_str())) {
            Act("Add " + item.label, [&] {
                // New pieces go under a template's root (the level), or at a scene's root.
                const EntryPath parent =
                    session_->Document().Kind() == DocumentKind::Template ? EntryPath{0} : EntryPath{};
                const glm::vec3 at = snap_ ? SnapToGrid(camera_.target, gridStep_) : camera_.target;
                const SceneObject* parentObject = parent.empty() ? nullptr : preview_->ObjectAt(parent);
                // The target is a world position, but the new entry's position is relative to its
                // parent, so it goes through the inverse of the parent's world matrix. Its height
                // is set to 0 first, which puts the piece on the ground plane whatever height the
                // camera looks at. Without a parent object the world position is used directly.
                const glm::vec3 local = parentObject ? glm::vec3(glm::inverse(parentObject->Node().WorldMatrix()) *
                                                                 glm::vec4(at.x, 0.0f, at.z, 1.0f))
                                                     : glm::vec3(at.x, 0.0f, at.z);
                AddPaletteItem(*session_, item, parent, local);
            });
        }
        ImGui::PopID();
        if (i + 1 < setup_.palette.size() && setup_.palette[i + 1].group == group) ImGui::SameLine();
        // After SameLine the cursor stands where the next button would begin; past 300 - 90 = 210
        // pixels the row is broken, so buttons wrap inside the panel.
        if (ImGui::GetCursorPosX() > kLeftWidth - 90) ImGui::NewLine();
    }
    RememberPanel();
    ImGui::End();
}

// Lists the assets a reference field may name, cached per target type until Restore clears the
// cache. An asset type qualifies if it has a factory and its objects pass the target's isInstance
// test. When the target is not registered or has no such test, each type with a factory qualifies.
const std::vector<std::string>& EditorView::AssetNamesFor(const FieldShape& shape) {
    if (auto it = assetNames_.find(shape.target); it != assetNames_.end()) return it->second;
    std::vector<std::string> types;
    const TypeRegistry& reg = TypeRegistry::Instance();
    const TypeInfo* target = reg.Find(shape.target);
    for (const TypeInfo* t : reg.All()) {
        if (t->kind != TypeKind::Asset || !t->createAsset) continue;
        if (target && target->isInstance) {
            // isInstance judges an object, not a type, so one is built for the question and thrown
            // away after it.
            std::unique_ptr<Asset> probe = t->createAsset();
            const bool fits = target->isInstance(probe.get());
            probe->MarkDead();
            if (!fits) continue;
        }
        types.push_back(t->name);
    }
    std::vector<std::string> names;
    for (const char* folder : {"data", "resources", "materials", "models"}) {
        auto found = session_->Templates().AssetNames(folder, types);
        names.insert(names.end(), found.begin(), found.end());
    }
    return assetNames_.emplace(shape.target, std::move(names)).first->second;
}

const ReferenceChoices& EditorView::Choices() {
    // Called for each inspector pass, so the walk over the document's entries is made once per
    // revision. The template list is kept longer: it is read again only when it is empty, as after
    // Restore.
    if (choicesRevision_ == session_->Revision()) return choices_;
    choicesRevision_ = session_->Revision();
    choices_ = ReferenceChoices{};
    session_->Document().ForEachEntry([&](const EntryPath&, const Json& e) {
        if (e.contains("id") && e["id"].is_string()) choices_.objectIds.push_back(e["id"].get<std::string>());
    });
    if (templateList_.empty()) templateList_ = session_->Templates().List("templates");
    choices_.templates = templateList_;
    // The names are looked up through a callback, so the asset folders are searched only for a
    // type that an editor asks about.
    choices_.assetNames = [this](const FieldShape& shape) { return AssetNamesFor(shape); };
    choices_.componentType = [](const FieldShape& shape) {
        const TypeInfo* t = TypeRegistry::Instance().Find(shape.target);
        return t ? t->name : std::string();
    };
    return choices_;
}

void EditorView::DrawEntryFields(const EntryPath& path) {
    static const FieldShape kText = ShapeOf(FieldKind::Text);
    static const FieldShape kInt = ShapeOf(FieldKind::Integer);
    static const FieldShape kBool = ShapeOf(FieldKind::Bool);
    FieldShape vec3;
    vec3.kind = FieldKind::Vector;
    vec3.components = 3;
    FieldShape rot = vec3;
    rot.kind = FieldKind::Rotation;
    const ReferenceChoices none;
    struct Row {
        const char* key;
        const FieldShape* shape;
    };
    const Row rows[] = {{"name", &kText}, {"tag", &kText},   {"layer", &kInt},   {"active", &kBool},
                        {"position", &vec3}, {"rotation", &rot}, {"scale", &vec3}};
    for (const Row& r : rows) {
        Json v = session_->EffectiveKey(path, r.key);
        // Remembered before the field is drawn, because an edit can add or remove the key; testing
        // again afterwards could push a colour without popping it, or the reverse.
        const bool own = session_->Document().Entry(path).contains(r.key);
        if (!own) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.7f, 0.7f, 0.7f, 1.0f));
        if (fields_.Edit(r.key, *r.shape, v, none)) Act(std::string("Set ") + r.key, [&] { session_->SetEntryKey(path, r.key, v); });
        if (!own) ImGui::PopStyleColor();
    }
}

void EditorView::DrawComponents(const EntryPath& path) {
    const ReferenceChoices& choices = Choices();
    // A copy taken before the loop: an edit in one row changes the document, not the list being
    // walked, and the new values appear in the next pass.
    const std::vector<ComponentView> views = session_->Components(path);
    for (size_t i = 0; i < views.size(); ++i) {
        const ComponentView& v = views[i];
        ImGui::PushID(static_cast<int>(i));
        std::string title = v.type;
        if (!v.holder.empty()) title += "  (on " + v.holder + ")";
        if (!v.own) title += "  [template]";
        if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            if (!v.info) {
                ImGui::TextColored(ImVec4(1, 0.5f, 0.4f, 1), "not a registered component type");
            } else {
                Json enabled = v.values.value("enabled", Json(true));
                static const FieldShape boolShape = ShapeOf(FieldKind::Bool);
                if (fields_.Edit("enabled", boolShape, enabled, choices))
                    Act("Set enabled", [&] { session_->SetField(path, v, "enabled", enabled); });
                for (const FieldInfo& f : v.info->fields) {
                    // A field the view has no value for is shown as null instead of being left
                    // out, so it can still be set.
                    Json value = v.values.contains(f.name) ? v.values[f.name] : Json();
                    const bool overridden = v.overrides.contains(f.name);
                    if (overridden) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.85f, 1.0f, 1.0f));
                    if (fields_.Edit(f.name, f.shape, value, choices))
                        Act("Set " + f.name, [&] { session_->SetField(path, v, f.name, value); });
                    if (overridden) ImGui::PopStyleColor();
                }
            }
        }
        ImGui::PopID();
    }
}

void EditorView::DrawInspector() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(screen.x - kRightWidth, kToolbarHeight));
    ImGui::SetNextWindowSize(ImVec2(kRightWidth, (screen.y - kToolbarHeight) * 0.7f));
    ImGui::Begin("Inspector", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
    // A negative width makes ImGui end each field 150 pixels before the right edge, which leaves
    // room for its label.
    ImGui::PushItemWidth(-150);
    // An open asset takes precedence over the selected object. Selecting something in the view or
    // the tree does not end this; the "Back to the selection" button does, as does Restore.
    if (assetSelected_ >= 0 && assetSelected_ < static_cast<int>(assets_.size())) {
        AssetDocument& a = *assets_[static_cast<size_t>(assetSelected_)];
        ImGui::Text("%s%s", a.File().c_str(), a.IsModified() ? " *" : "");
        ImGui::TextDisabled("%s", a.Type().name.c_str());
        // Asset edits have their own undo here, apart from the session's history that the toolbar
        // and Ctrl+Z work on.
        if (ImGui::SmallButton("Undo asset edit")) a.Undo();
        ImGui::SameLine();
        if (ImGui::SmallButton("Redo asset edit")) a.Redo();
        ImGui::SameLine();
        if (ImGui::SmallButton("Back to the selection")) assetSelected_ = -1;
        // Read after the undo and redo buttons, so the fields below already show what those
        // changed.
        const Json values = a.Values();
        const ReferenceChoices& choices = Choices();
        for (const FieldInfo& f : a.Type().fields) {
            Json value = values.contains(f.name) ? values[f.name] : Json();
            if (fields_.Edit(f.name, f.shape, value, choices)) Act("Set " + f.name, [&] { a.Set(f.name, value); });
        }
    } else if (const auto& sel = session_->Selection()) {
        ImGui::Text("%s", EntryLabel(*session_, *sel).c_str());
        const Json& e = session_->Document().Entry(*sel);
        if (e.contains("template") && e["template"].is_string())
            ImGui::TextDisabled("from %s", e["template"].get<std::string>().c_str());
        for (const CheckProblem& p : problems_)
            if (p.entry == *sel) ImGui::TextColored(ImVec4(1, 0.5f, 0.4f, 1), "%s", p.message.c_str());
        DrawEntryFields(*sel);
        ImGui::Separator();
        DrawComponents(*sel);
    } else {
        ImGui::TextDisabled("Nothing selected: click an object in the view or the tree.");
    }
    ImGui::PopItemWidth();
    RememberPanel();
    ImGui::End();
}

const std::vector<std::string>& EditorView::DocumentAssets() {
    if (documentAssetsRevision_ == session_->Revision()) return documentAssets_;
    documentAssetsRevision_ = session_->Revision();
    // The setup's assets and every data asset the document names (materials
    // have no fields worth a designer's time here).
    std::vector<std::string>& names = documentAssets_;
    names = setup_.assets;
    // Walks the whole JSON tree and takes an object for an asset reference when "asset" is its
    // only key and holds a string, so {"asset": "X"} counts and an object with a second key does
    // not. A lambda cannot call itself by name, hence the self parameter. Names already listed are
    // skipped, so an asset from the setup appears once.
    auto collect = [&](auto& self, const Json& j) -> void {
        if (j.is_object()) {
            if (j.size() == 1 && j.contains("asset") && j["asset"].is_string()) {
                const std::string n = j["asset"].get<std::string>();
                if (n.rfind("materials/", 0) != 0 && std::find(names.begin(), names.end(), n) == names.end())
                    names.push_back(n);
            }
            for (const auto& v : j) self(self, v);
        } else if (j.is_array()) {
            for (const auto& v : j) self(self, v);
        }
    };
    collect(collect, session_->Document().Root());
    return names;
}

void EditorView::DrawAssets() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // Continues where the inspector ends; the 0.7 must stay equal to the one in DrawInspector.
    const float top = kToolbarHeight + (screen.y - kToolbarHeight) * 0.7f;
    ImGui::SetNextWindowPos(ImVec2(screen.x - kRightWidth, top));
    ImGui::SetNextWindowSize(ImVec2(kRightWidth, screen.y - top));
    ImGui::Begin("Data assets", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
    const std::vector<std::string> names = DocumentAssets();
    for (const std::string& n : names) {
        // Assets are opened on the first click and then stay in assets_, so their unsaved changes
        // and undo steps survive looking at something else, and Save finds them.
        auto it = std::find_if(assets_.begin(), assets_.end(), [&](const auto& a) { return a->Name() == n; });
        const bool open = it != assets_.end();
        const bool selected = open && assetSelected_ == static_cast<int>(it - assets_.begin());
        const std::string label = n + (open && (*it)->IsModified() ? " *" : "");
        if (ImGui::Selectable(label.c_str(), selected)) {
            Act("Open " + n, [&] {
                if (!open) {
                    assets_.push_back(AssetDocument::Open(Runtime::Current().Assets().Root(), n));
                    // Set after Open has succeeded: if it throws, Act reports the error and the
                    // inspector keeps showing what it showed before.
                    assetSelected_ = static_cast<int>(assets_.size()) - 1;
                } else {
                    assetSelected_ = static_cast<int>(it - assets_.begin());
                }
            });
        }
    }
    RememberPanel();
    ImGui::End();
}

void EditorView::DrawProblems() {
    if (problems_.empty() && !confirmSave_) return;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(kLeftWidth + 10, screen.y - 170));
    ImGui::SetNextWindowSize(ImVec2(screen.x - kLeftWidth - kRightWidth - 20, 160));
    ImGui::Begin("Check", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
    if (confirmSave_) {
        ImGui::TextColored(ImVec4(1, 0.8f, 0.3f, 1), "The level has problems. Save it anyway?");
        if (ImGui::Button("Save anyway")) Save(true);
        ImGui::SameLine();
        if (ImGui::Button("Keep editing")) confirmSave_ = false;
    }
    for (size_t i = 0; i < problems_.size(); ++i) {
        const CheckProblem& p = problems_[i];
        // The problems date from the last check and edits since then may have removed the entry,
        // so the path is tested before it is used for the label or the selection. A problem
        // without an entry is shown under "level".
        const std::string where = p.entry && session_->Document().Has(*p.entry) ? EntryLabel(*session_, *p.entry) : "level";
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable((where + ": " + p.message).c_str()) && p.entry && session_->Document().Has(*p.entry))
            session_->Select(p.entry);
        ImGui::PopID();
    }
    RememberPanel();
    ImGui::End();
}

void EditorView::DrawHelp() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // Placed only when it appears, so the user can move it; the other windows have fixed places.
    ImGui::SetNextWindowPos(ImVec2(kLeftWidth + 20, kToolbarHeight + 10), ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(ImVec2(std::min(520.0f, screen.x - kLeftWidth - kRightWidth - 40), 0));
    ImGui::Begin("Help", &showHelp_, ImGuiWindowFlags_NoCollapse);
    if (ImGui::BeginTable("keys", 2)) {
        for (const auto& row : kHelp) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(row[0]);
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(row[1]);
        }
        ImGui::EndTable();
    }
    ImGui::TextDisabled("Blue fields are set by this object; grey entry values come from its template.");
    RememberPanel();
    ImGui::End();
}

// ---- input ------------------------------------------------------------------

void EditorView::HandleShortcuts() {
    const EditorInput& in = *input_;
    // Leaves out the held camera keys as well, otherwise typing a "w" into a name would pan the
    // view.
    if (ImGui::GetIO().WantTextInput) return;  // typing into a field
    const auto& sel = session_->Selection();
    // The session handles edits at once, and sel refers to its live selection, so the tests
    // further down see a selection that an undo here has changed.
    if (in.Ctrl() && in.Pressed(SDL_SCANCODE_Z)) {
        if (in.Shift())
            Act("Redo", [&] { session_->Redo(); });
        else
            Act("Undo", [&] { session_->Undo(); });
    }
    if (in.Ctrl() && in.Pressed(SDL_SCANCODE_Y)) Act("Redo", [&] { session_->Redo(); });
    if (in.Ctrl() && in.Pressed(SDL_SCANCODE_S)) Save(false);
    if (in.Ctrl() && in.Pressed(SDL_SCANCODE_D) && sel)
        Act("Duplicate", [&] { session_->Duplicate(*sel, std::max(gridStep_, 1.0f)); });
    if (in.Pressed(SDL_SCANCODE_DELETE) && sel) Act("Delete", [&] { session_->Delete(*sel); });
    if (in.Pressed(SDL_SCANCODE_ESCAPE)) session_->Select(std::nullopt);
    if (in.Pressed(SDL_SCANCODE_F1)) showHelp_ = !showHelp_;
    if (in.Pressed(SDL_SCANCODE_G) && !in.Ctrl()) snap_ = !snap_;
    if (in.Pressed(SDL_SCANCODE_F) && !in.Ctrl()) FrameDocument();
    if (in.Pressed(SDL_SCANCODE_F5) && setup_.playtest) playRequested_ = true;
    // Capped so that a long frame does not throw the view far away; it also keeps the Z and X
    // factors between 0.9 and 1.1, the size of one wheel step.
    const float dt = std::min(0.1f, Runtime::Current().GetTime().UnscaledDeltaTime());
    // Grows with the distance, so panning looks equally fast at each zoom: at distance 20 a frame
    // of 0.016 seconds moves the view by 0.256 units.
    const float pan = camera_.distance * 0.8f * dt;
    // A, S, D and Z also belong to Ctrl shortcuts or sit beside them; without this test Ctrl+S
    // would save and pan at once.
    if (!in.Ctrl()) {
        if (in.Down(SDL_SCANCODE_A) || in.Down(SDL_SCANCODE_LEFT)) camera_.Pan(-pan, 0);
        if (in.Down(SDL_SCANCODE_D) || in.Down(SDL_SCANCODE_RIGHT)) camera_.Pan(pan, 0);
        if (in.Down(SDL_SCANCODE_W) || in.Down(SDL_SCANCODE_UP)) camera_.Pan(0, pan);
        if (in.Down(SDL_SCANCODE_S) || in.Down(SDL_SCANCODE_DOWN)) camera_.Pan(0, -pan);
        if (in.Down(SDL_SCANCODE_Q)) camera_.Orbit(-90.0f * dt, 0);
        if (in.Down(SDL_SCANCODE_E)) camera_.Orbit(90.0f * dt, 0);
        if (in.Down(SDL_SCANCODE_Z)) camera_.Zoom(1.0f - dt);
        if (in.Down(SDL_SCANCODE_X)) camera_.Zoom(1.0f + dt);
    }
}

// Turns the pointer into camera moves, picks and drags. A press decides what the gesture is: the
// scale square, the turning ring, or the object under the pointer. While held, only the preview's
// object is changed; the release writes the result through the session, so a whole drag is one
// undo step. The state in handle_, dragEntry_, pressOnView_ and dragging_ lives from press to
// release and is cleared there.
void EditorView::HandleViewPointer() {
    Runtime& rt = Runtime::Current();
    const Pointer& p = rt.GetPointer();
    const float h = static_cast<float>(rt.GetDevice().ScreenHeight());
    const glm::vec2 topLeft = p.PositionTopLeft(h);
    // The second test covers a widget still in use, such as a number being dragged, whose pointer
    // has left the panel.
    const bool overGui = OverPanel(topLeft) || ImGui::IsAnyItemActive();
    const EditorInput& in = *input_;
    // Orbit with the right button, zoom with the wheel (over the view only).
    if (in.RightHeld() && (orbiting_ || !OverPanel(in.Mouse()))) {
        // The first frame of an orbit only records the pointer, so the view does not jump by the
        // distance from the last orbit. Once begun, an orbit goes on even over a panel. Moving 100
        // pixels passes 30 to Orbit.
        if (orbiting_) {
            const glm::vec2 d = in.Mouse() - lastMouse_;
            camera_.Orbit(d.x * 0.3f, d.y * 0.3f);
        }
        orbiting_ = true;
        lastMouse_ = in.Mouse();
    } else {
        orbiting_ = false;
    }
    // Only the direction counts: three notches within one frame zoom as much as one.
    if (in.Wheel() != 0.0f && !OverPanel(in.Mouse())) camera_.Zoom(in.Wheel() > 0 ? 0.9f : 1.1f);

    Camera* cam = Camera::Main();
    if (!cam) return;
    const Ray ray = cam->ScreenPointToRay(glm::vec3(p.Position(), 0.0f));
    if (p.PressedThisFrame()) {
        // Fixed for the whole gesture, so a drag begun on a panel does not turn into a view drag
        // when it leaves the panel.
        pressOnView_ = !overGui;
        dragging_ = false;
        pressPoint_ = p.Position();
        handle_ = Handle::None;
        glm::vec3 centre;
        float ring = 0.0f;
        // Handles are tried before picking, so grabbing one that lies over another object keeps
        // the selection. The tolerance is the handle's pixel size in world units: at distance 20
        // on a screen 900 pixels high, 14 * 20 / 900 is about 0.31.
        if (pressOnView_ && HandleFrame(centre, ring)) {
            // A handle of the selection, grabbed where it is drawn on the ground.
            const float tolerance = kHandlePixels * camera_.distance / std::max(1.0f, static_cast<float>(rt.GetDevice().ScreenHeight()));
            if (const auto q = HitPlane(ray.origin, ray.direction, centre.y)) {
                const glm::vec3 d = *q - centre;
                const float dist = glm::length(glm::vec2(d.x, d.z));
                const glm::vec3 knob = centre + glm::vec3(ring, 0.0f, 0.0f) * 0.7071f + glm::vec3(0, 0, ring) * 0.7071f;
                const EntryPath sel = *session_->Selection();
                startEuler_ = liveEuler_ = Vec3Of(session_->EffectiveKey(sel, "rotation"), glm::vec3(0.0f));
                startScale_ = liveScale_ = Vec3Of(session_->EffectiveKey(sel, "scale"), glm::vec3(1.0f));
                // The square's centre lies on the ring, halfway between +x and +z, since 0.7071 of
                // the radius on both axes has the radius as its length. It must be tested first,
                // or the ring would claim the press.
                if (glm::length(*q - knob) < tolerance * 1.5f) {
                    handle_ = Handle::Scale;
                    // Divides the later distance, so it is kept above zero.
                    handleStart_ = std::max(dist, 0.01f);
                } else if (std::fabs(dist - ring) < tolerance) {
                    handle_ = Handle::Turn;
                    // Measured from +z towards +x, the direction in which a positive rotation
                    // about y turns, so angle differences can be added to the yaw directly.
                    handleStart_ = std::atan2(d.x, d.z);
                }
                if (handle_ != Handle::None) dragEntry_ = sel;
            }
        }
        if (pressOnView_ && handle_ == Handle::None) {
            // A template has a single root holding the level, so a click there must reach for
            // something below it; in a scene the roots themselves can be picked.
            const size_t minDepth = session_->Document().Kind() == DocumentKind::Template ? 2 : 1;
            const auto hit = preview_->Pick(ray.origin, ray.direction, minDepth);
            session_->Select(hit ? std::optional<EntryPath>(hit->entry) : std::nullopt);
            if (hit) {
                SceneObject* o = preview_->ObjectAt(hit->entry);
                dragEntry_ = hit->entry;
                // Drag on the plane through the object's origin, holding the grabbed point.
                const glm::vec3 origin = o ? o->Node().Position() : hit->point;
                dragHeight_ = origin.y;
                const auto onPlane = HitPlane(ray.origin, ray.direction, dragHeight_);
                // The offset from the object's origin to the grabbed point. With the origin at
                // (2,0,2) and a grab at (2.5,0,2.3) it is (0.5,0,0.3); a pointer at (4.5,0,2.3)
                // then gives (4,0,2). Without it the origin would jump under the pointer.
                dragGrab_ = (onPlane ? *onPlane : origin) - origin;
                dragPosition_ = origin;
            } else {
                // With no entry, holding and dragging over empty ground does nothing.
                dragEntry_.clear();
            }
        }
    }
    if (p.Held() && pressOnView_ && !dragEntry_.empty() && handle_ != Handle::None) {
        glm::vec3 centre;
        float ring = 0.0f;
        SceneObject* o = preview_->ObjectAt(dragEntry_);
        if (o && HandleFrame(centre, ring)) {
            if (const auto q = HitPlane(ray.origin, ray.direction, centre.y)) {
                const glm::vec3 d = *q - centre;
                if (handle_ == Handle::Turn) {
                    // Worked from the yaw at the press, not from the last frame, so rounding does
                    // not add up. From 10 degrees, a turn of -30 gives -20, snaps to -15 and is
                    // written as 345.
                    float yaw = startEuler_.y + glm::degrees(std::atan2(d.x, d.z) - handleStart_);
                    if (snap_) yaw = std::round(yaw / 15.0f) * 15.0f;
                    yaw = std::fmod(yaw + 360.0f, 360.0f);
                    liveEuler_ = glm::vec3(startEuler_.x, yaw, startEuler_.z);
                    o->Node().SetLocalRotation(EulerToQuat(liveEuler_));
                } else {
                    // The ratio of the pointer's distance now to that at the press: grabbed at 2
                    // and pulled to 3, a scale of 1.2 becomes 1.8. Snapping rounds each axis for
                    // itself, so (1, 1, 0.5) times 1.26 gives (1.3, 1.3, 0.6).
                    float factor = glm::length(glm::vec2(d.x, d.z)) / handleStart_;
                    factor = std::clamp(factor, 0.05f, 20.0f);
                    liveScale_ = startScale_ * factor;
                    if (snap_) liveScale_ = glm::max(glm::round(liveScale_ * 10.0f) / 10.0f, glm::vec3(0.1f));
                    o->Node().SetLocalScale(liveScale_);
                }
                dragging_ = true;
            }
        }
    } else if (p.Held() && pressOnView_ && !dragEntry_.empty()) {
        // Once passed, the limit no longer applies, so the object can be brought back close to
        // where it started within the same drag.
        if (!dragging_ && glm::length(p.Position() - pressPoint_) >= kDragSlop) dragging_ = true;
        if (dragging_) {
            if (const auto onPlane = HitPlane(ray.origin, ray.direction, dragHeight_)) {
                glm::vec3 pos = *onPlane - dragGrab_;
                pos.y = dragHeight_;
                dragPosition_ = snap_ ? SnapToGrid(pos, gridStep_) : pos;
                // Shown at once; written to the document when released.
                if (SceneObject* o = preview_->ObjectAt(dragEntry_)) o->Node().SetPosition(dragPosition_);
            }
        }
    }
    if (p.ReleasedThisFrame()) {
        // Shortcuts are handled before this method, so the entry may have been deleted while it
        // was dragged; hence the Has test.
        if (dragging_ && handle_ != Handle::None && session_->Document().Has(dragEntry_)) {
            const EntryPath entry = dragEntry_;
            if (handle_ == Handle::Turn)
                Act("Turn", [&] { session_->Rotate(entry, liveEuler_); });
            else
                Act("Scale", [&] { session_->Scale(entry, liveScale_); });
            // Forces a rebuild in the next pass even if the edit failed or changed nothing, since
            // the preview still shows the dragged pose.
            builtRevision_ = ~uint64_t(0);
        } else if (dragging_ && !dragEntry_.empty() && session_->Document().Has(dragEntry_)) {
            SceneObject* o = preview_->ObjectAt(dragEntry_);
            glm::vec3 local = dragPosition_;
            // The drag works in world space while Move takes a position relative to the parent.
            // Under an unrotated, unscaled parent at (10,0,0), a drop at (12,0,3) is stored as
            // (2,0,3).
            if (o && o->Node().Parent()) local = glm::vec3(glm::inverse(o->Node().Parent()->WorldMatrix()) * glm::vec4(dragPosition_, 1.0f));
            const EntryPath entry = dragEntry_;
            Act("Move", [&] { session_->Move(entry, local); });
            builtRevision_ = ~uint64_t(0);  // the preview shows the document again
        }
        dragging_ = false;
        pressOnView_ = false;
        handle_ = Handle::None;
        dragEntry_.clear();
    }
}

// Gives the place and size of the handles. Both DrawSelection and HandleViewPointer ask here, so
// what is drawn is what can be grabbed. Returns false without a selection, or when its object is
// missing or has no bounds, and then there are no handles.
bool EditorView::HandleFrame(glm::vec3& centre, float& ringRadius) const {
    const auto& sel = session_->Selection();
    if (!sel || !preview_) return false;
    const SceneObject* o = preview_->ObjectAt(*sel);
    glm::vec3 lo, hi;
    if (!o || !preview_->Bounds(*sel, lo, hi)) return false;
    centre = o->Node().Position();
    // Round the whole footprint, whatever the object's own origin.
    const float reach = std::max({std::fabs(lo.x - centre.x), std::fabs(hi.x - centre.x), std::fabs(lo.z - centre.z),
                                  std::fabs(hi.z - centre.z)});
    // A footprint reaching 2 units from the origin gets a ring of 2 * 1.15 + 0.25 = 2.55, just
    // outside it; the minimum of 0.75 keeps the handles of tiny objects usable.
    ringRadius = std::max(0.75f, reach * 1.15f + 0.25f);
    return true;
}

// Copies the editor's own camera state to the scene's main camera, after shortcuts and pointer
// have changed it. The rays in HandleViewPointer are cast earlier in the pass, from the pose the
// camera had until then.
void EditorView::UpdateCamera() {
    Camera* cam = Camera::Main();
    if (!cam) return;
    cam->SetFieldOfView(camera_.fieldOfView);
    cam->Node().SetPositionAndRotation(camera_.Eye(), camera_.Rotation());
}

void EditorView::DrawSelection() {
    Renderer* r = Runtime::Current().FindSubsystem<Renderer>();
    if (!r) return;
    // The ground grid around the view's target.
    const float step = gridStep_ > 0.0f ? gridStep_ : 1.0f;
    // With a step of 0.5 at distance 20 this is 40; taking every second index then draws 41 lines
    // each way, one unit apart. The cap of 60 limits the number of lines for a fine grid seen from
    // afar.
    const int lines = std::min(60, static_cast<int>(camera_.distance / step));
    // Lines are two steps apart, so the centre snaps to two steps as well; the grid then stays in
    // place on the ground while the view pans over it.
    const glm::vec3 c = SnapToGrid(camera_.target, step * 2.0f);
    const glm::vec4 grid(1.0f, 1.0f, 1.0f, 0.18f);
    for (int i = -lines; i <= lines; i += 2) {
        const float o = static_cast<float>(i) * step;
        const float e = static_cast<float>(lines) * step;
        r->DrawDebugLine(c + glm::vec3(o, 0.02f, -e), c + glm::vec3(o, 0.02f, e), grid);
        r->DrawDebugLine(c + glm::vec3(-e, 0.02f, o), c + glm::vec3(e, 0.02f, o), grid);
    }
    const auto& sel = session_->Selection();
    if (!sel) return;
    glm::vec3 lo, hi;
    if (!preview_->Bounds(*sel, lo, hi)) return;
    const glm::vec4 colour(1.0f, 0.85f, 0.2f, 1.0f);
    glm::vec3 centre;
    float ring = 0.0f;
    if (HandleFrame(centre, ring)) {
        const glm::vec4 turn(0.35f, 0.8f, 1.0f, 1.0f), scale(1.0f, 0.45f, 0.35f, 1.0f);
        constexpr int kSegments = 48;
        for (int i = 0; i < kSegments; ++i) {
            const float a0 = glm::two_pi<float>() * i / kSegments, a1 = glm::two_pi<float>() * (i + 1) / kSegments;
            // The multiplication stretches x and z to the radius and leaves the small lift in y
            // alone, which keeps the ring just above its plane.
            r->DrawDebugLine(centre + glm::vec3(std::sin(a0), 0.03f, std::cos(a0)) * glm::vec3(ring, 1, ring),
                             centre + glm::vec3(std::sin(a1), 0.03f, std::cos(a1)) * glm::vec3(ring, 1, ring), turn);
        }
        // Must agree with the knob in HandleViewPointer, or the square would be drawn where it
        // cannot be grabbed.
        const glm::vec3 knob = centre + glm::vec3(ring * 0.7071f, 0.03f, ring * 0.7071f);
        const float k = 0.5f * kHandlePixels * camera_.distance /
                        std::max(1.0f, static_cast<float>(Runtime::Current().GetDevice().ScreenHeight()));
        // Walks the corners (-k,-k), (k,-k), (k,k), (-k,k) in x and z; each side ends where the
        // next begins.
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 a(i == 0 || i == 3 ? -k : k, 0.0f, i < 2 ? -k : k);
            const glm::vec3 b(i == 0 || i == 1 ? k : -k, 0.0f, i == 1 || i == 2 ? k : -k);
            r->DrawDebugLine(knob + a, knob + b, scale);
        }
    }
    // Corners are numbered by bits: 1, 2 and 4 choose the high side in x, y and z. An edge joins
    // two corners that differ in one bit and is drawn only from the one where it is clear, so each
    // of the 12 edges comes once. Corner 1 with axis 1, for example, gives the edge to corner 3,
    // along y at the high x.
    for (int a = 0; a < 8; ++a) {
        for (int axis = 0; axis < 3; ++axis) {
            if (a & (1 << axis)) continue;
            const int b = a | (1 << axis);
            auto corner = [&](int k) {
                return glm::vec3((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
            };
            r->DrawDebugLine(corner(a), corner(b), colour);
        }
    }
}

}  // namespace platform::editor

PLATFORM_REGISTER_COMPONENT(platform::editor::EditorView, "Platform.Editor.EditorView")
