#pragma once
// The level editor in the window: an object tree, the 3D view (click to
// select what is drawn, drag on the ground with grid snapping, orbit, pan and
// zoom), an inspector for every registered field of the selection, a palette
// of pieces to add, the data assets the document uses, problems of the last
// check, a help panel with the shortcuts, and save / undo / redo / playtest.
//
// Lives on an object of the editor scene beside the main camera, which it
// steers. Nothing of the edited document runs: its objects are inert.

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"
#include "platform/editor/AssetDocument.h"
#include "platform/editor/EditSession.h"
#include "platform/editor/EditorSetup.h"
#include "platform/editor/FieldEditor.h"
#include "platform/editor/OrbitCamera.h"
#include "platform/editor/ScenePreview.h"

namespace platform::editor {

class EditorInput;

// Where the view was: kept across a playtest and written for tools.
struct EditorViewState {
    OrbitCamera camera;
    std::optional<EntryPath> selection;
};

class EditorView : public Behaviour {
public:
    static void Describe(TypeBuilder<EditorView>& t) {
        t.Field("gridStep", &EditorView::gridStep_, FieldRange<float>{0.0f, 10.0f});
    }
    EditorView();
    ~EditorView() override;

    // Opens setup.document (throws DataFileError for a file that cannot be read).
    void Open(EditorSetup setup);
    // Opens a document already in memory (a playtest returning), with its view.
    void Restore(EditSession session, const EditorViewState& view);
    void Restore(EditorSetup setup, EditSession session, const EditorViewState& view);
    bool IsOpen() const { return session_ != nullptr; }
    EditSession& Session() { return *session_; }
    ScenePreview* Preview() { return preview_.get(); }
    EditorViewState ViewState() const;
    const EditorSetup& Setup() const { return setup_; }
    // Hands the session over (a playtest keeps it while the game runs).
    std::unique_ptr<EditSession> TakeSession();

    // Runs the check and writes the document (and edited assets) to their
    // files. With problems and !evenWithProblems nothing is written and the
    // problems are shown with a "Save anyway". True when written.
    bool Save(bool evenWithProblems);
    const std::vector<CheckProblem>& Problems() const { return problems_; }
    const std::string& Status() const { return status_; }
    void SetStatus(std::string status) { status_ = std::move(status); }

    // Where the view state is written at every save and on exit (tools and
    // the window test read it): <data dir>/editor-view.json.
    std::string ViewStatePath() const;

    float GridStep() const { return gridStep_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnGui() override;

private:
    void DrawToolbar();
    void DrawTree();
    void DrawTreeEntry(const EntryPath& path);
    void DrawInspector();
    void DrawEntryFields(const EntryPath& path);
    void DrawComponents(const EntryPath& path);
    void DrawPalette();
    void DrawAssets();
    void DrawProblems();
    void DrawHelp();
    void HandleShortcuts();
    void HandleViewPointer();
    void UpdateCamera();
    void DrawSelection();
    void FrameDocument();
    void WriteViewState() const;
    bool OverPanel(const glm::vec2& topLeftPoint) const;
    void RememberPanel();
    const ReferenceChoices& Choices();
    const std::vector<std::string>& AssetNamesFor(const FieldShape& shape);
    const std::vector<std::string>& DocumentAssets();
    void Act(const std::string& what, const std::function<void()>& edit);

    EditorSetup setup_;
    std::unique_ptr<EditSession> session_;
    std::unique_ptr<ScenePreview> preview_;
    uint64_t builtRevision_ = ~uint64_t(0);
    std::vector<std::unique_ptr<AssetDocument>> assets_;
    int assetSelected_ = -1;
    FieldEditor fields_;
    OrbitCamera camera_;
    std::unique_ptr<EditorInput> input_;
    float gridStep_ = 0.5f;  // world units [Limit: 0..10]; 0: no snapping
    bool snap_ = true;
    bool showHelp_ = false;
    // Dragging the selection on the ground plane.
    bool dragging_ = false;
    bool pressOnView_ = false;
    EntryPath dragEntry_;
    glm::vec3 dragGrab_{0.0f};    // world point grabbed, relative to the object's origin
    float dragHeight_ = 0.0f;      // world y of the plane dragged on
    glm::vec3 dragPosition_{0.0f};  // the object's world position now
    glm::vec2 pressPoint_{0.0f};
    // Handles of the selection: a ring to turn it about y, a knob to scale it.
    enum class Handle { None, Move, Turn, Scale };
    Handle handle_ = Handle::None;
    bool HandleFrame(glm::vec3& centre, float& ringRadius) const;
    float handleStart_ = 0.0f;      // Turn: pointer angle (radians); Scale: pointer distance
    glm::vec3 startEuler_{0.0f};    // degrees, as the entry writes them
    glm::vec3 startScale_{1.0f};
    glm::vec3 liveEuler_{0.0f};
    glm::vec3 liveScale_{1.0f};
    bool orbiting_ = false;
    glm::vec2 lastMouse_{0.0f};
    std::vector<CheckProblem> problems_;
    bool confirmSave_ = false;
    bool playRequested_ = false;
    glm::vec2 saveButton_{0.0f}, playButton_{0.0f};  // centres, pixels from the top left  // run at the end of the pass: it takes the session away
    std::string status_;
    struct PanelRect {
        float x, y, w, h;
    };
    std::vector<PanelRect> panels_;
    // Lists for the inspector, made again only when what they list changes.
    ReferenceChoices choices_;
    uint64_t choicesRevision_ = ~uint64_t(0);
    std::vector<std::string> templateList_;
    std::unordered_map<std::type_index, std::vector<std::string>> assetNames_;
    std::vector<std::string> documentAssets_;
    uint64_t documentAssetsRevision_ = ~uint64_t(0);
};

}  // namespace platform::editor
