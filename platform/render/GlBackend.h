#pragma once
// The OpenGL side of the renderer: shaders in the subset that both desktop
// GL 3.3 and OpenGL ES 3.0 accept, a vertex buffer per primitive mesh, one
// instance buffer, and one streaming buffer for text and flat shapes.
// Created by the window host once its GL context is current.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/SpriteVertex.h"

namespace platform {

struct FrameDrawList;

class GlBackend {
public:
    // nullptr (and a reason in error) when the context lacks what we need.
    static std::unique_ptr<GlBackend> Create(bool gles, std::string& error);
    ~GlBackend();

    // Clears and draws the 3D pass for a framebuffer of width x height pixels.
    void DrawScene(const FrameDrawList& frame, int width, int height);
    // Screen-space triangles in pixels (origin bottom left), no depth test.
    void DrawScreen(const std::vector<SpriteVertex>& vertices, int width, int height);
    // RGBA rows top first.
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;
    // Draw calls issued since the last DrawScene (scene and screen passes).
    int DrawCalls() const { return drawCalls_; }

private:
    GlBackend() = default;
    bool Init(bool gles, std::string& error);
    void DrawSprites(const std::vector<SpriteVertex>& vertices, const glm::mat4& viewProjection, bool lines = false);

    struct MeshBuffers {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    std::vector<MeshBuffers> meshes_;
    unsigned meshProgram_ = 0, spriteProgram_ = 0;
    unsigned instanceVbo_ = 0;
    unsigned spriteVao_ = 0, spriteVbo_ = 0;
    unsigned fontTexture_ = 0;
    int uViewProj_ = -1, uColor_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1, uCamPos_ = -1,
        uFogColor_ = -1, uFogRange_ = -1;
    int uSpriteViewProj_ = -1, uSpriteTex_ = -1;
    size_t instanceCapacity_ = 0, spriteCapacity_ = 0;
    int drawCalls_ = 0;
};

}  // namespace platform
