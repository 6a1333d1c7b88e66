/*
 * Draws a frame's 3D batches, world-space sprites and screen-space shapes with two shader
 * programs. Create runs Init, which uploads the primitive meshes and the font atlas; after that
 * DrawScene clears and fills the frame, DrawScreen draws over it, and ReadPixels copies the result
 * out. All meshes share one instance buffer and all sprites share one vertex buffer, each refilled
 * before every draw. Every call, the destructor included, needs the GL context to be current.
 */
#include "platform/render/GlBackend.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

// Must come before the GL headers, which otherwise leave out the prototypes of the newer functions
// called below.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Font.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {

// Bodies written once; the version line picks desktop GL 3.3 or GLES 3.0.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in mat4 aModel;
uniform mat4 uViewProj;
out vec3 vWorld;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";

// Flat shading from screen-space derivatives: each triangle gets its own
// face normal, turned toward the camera.
const char* kMeshFs = R"(
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toCam = uCamPos - vWorld;
    if (dot(n, toCam) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = uColor.rgb * (uAmbient * (0.75 + 0.25 * sky) + uLightColor * diffuse * 0.8);
    float fog = clamp((length(toCam) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog * 0.6), uColor.a);
}
)";

// Positions are already in world units or pixels; uViewProj alone decides which, so both passes
// share this program.
const char* kSpriteVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The atlas is a one-channel texture, so coverage is in red. It scales only alpha, and a vertex
// aimed at the white texel keeps its full colour.
const char* kSpriteFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    float coverage = texture(uTex, vUv).r;
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// Returns 0 and fills error on failure; the shader object is then already deleted. The log is cut
// to fit 1024 bytes.
unsigned Compile(GLenum kind, const std::string& source, std::string& error) {
    const GLuint s = glCreateShader(kind);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The header goes in front of each body because #version has to precede the rest of the shader
// source.
unsigned Link(const std::string& header, const char* vs, const char* fs, std::string& error) {
    const unsigned v = Compile(GL_VERTEX_SHADER, header + vs, error);
    if (!v) return 0;
    const unsigned f = Compile(GL_FRAGMENT_SHADER, header + fs, error);
    if (!f) return 0;
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; they go away together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

std::unique_ptr<GlBackend> GlBackend::Create(bool gles, std::string& error) {
    std::unique_ptr<GlBackend> b(new GlBackend());
    // When Init fails halfway, the destructor frees what was made so far. Names still at 0 are
    // ignored by the glDelete calls.
    if (!b->Init(gles, error)) return nullptr;
    return b;
}

GlBackend::~GlBackend() {
    for (auto& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &spriteVbo_);
    glDeleteVertexArrays(1, &spriteVao_);
    glDeleteTextures(1, &fontTexture_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(spriteProgram_);
}

bool GlBackend::Init(bool gles, std::string& error) {
    const std::string header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    meshProgram_ = Link(header, kMeshVs, kMeshFs, error);
    // The sprite program is tried only after the mesh program links, so error keeps the first
    // failure.
    spriteProgram_ = meshProgram_ ? Link(header, kSpriteVs, kSpriteFs, error) : 0;
    if (!meshProgram_ || !spriteProgram_) return false;
    uViewProj_ = glGetUniformLocation(meshProgram_, "uViewProj");
    uColor_ = glGetUniformLocation(meshProgram_, "uColor");
    uLightDir_ = glGetUniformLocation(meshProgram_, "uLightDir");
    uLightColor_ = glGetUniformLocation(meshProgram_, "uLightColor");
    uAmbient_ = glGetUniformLocation(meshProgram_, "uAmbient");
    uCamPos_ = glGetUniformLocation(meshProgram_, "uCamPos");
    uFogColor_ = glGetUniformLocation(meshProgram_, "uFogColor");
    uFogRange_ = glGetUniformLocation(meshProgram_, "uFogRange");
    uSpriteViewProj_ = glGetUniformLocation(spriteProgram_, "uViewProj");
    uSpriteTex_ = glGetUniformLocation(spriteProgram_, "uTex");

    glGenBuffers(1, &instanceVbo_);
    // The loop index becomes the position in meshes_, and DrawScene looks buffers up by mesh id,
    // so both must follow the PrimitiveShape order.
    for (int s = 0; s < 6; ++s) {
        const Mesh& mesh = Mesh::Primitive(static_cast<PrimitiveShape>(s));
        MeshBuffers m;
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.positions.size() * sizeof(glm::vec3)),
                     mesh.positions.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
        glGenBuffers(1, &m.ibo);
        // The vertex array records the index buffer binding, so this has to happen while m.vao is
        // bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<int>(mesh.indices.size());
        // Per-instance model matrix in attributes 1..4.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // A mat4 attribute takes four locations, one per column: offsets 0, 16, 32 and 48 in a
        // 64-byte stride. Each pointer remembers instanceVbo_ by name, so the buffer can be
        // reallocated later without setting these up again.
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(1 + c);
            glVertexAttribPointer(1 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                                  reinterpret_cast<const void*>(sizeof(glm::vec4) * c));
            // Divisor 1 moves to the next matrix once per instance instead of once per vertex.
            glVertexAttribDivisor(1 + c, 1);
        }
        meshes_.push_back(m);
    }

    glGenVertexArrays(1, &spriteVao_);
    glBindVertexArray(spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glEnableVertexAttribArray(0);
    // Stride and offsets come from SpriteVertex itself; the locations 0, 1 and 2 must match those
    // declared in kSpriteVs.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);

    const Font& font = Font::Default();
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // Rows of one-byte texels are tightly packed, whatever the atlas width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.Atlas().data());
    // The default minifying filter expects mipmaps. None are uploaded, so without this line the
    // texture would be incomplete and unusable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // One check covers all the uploads above. An error still pending from before Init is reported
    // here too.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "GL error " + std::to_string(err) + " while creating buffers";
        return false;
    }
    return true;
}

void GlBackend::DrawScene(const FrameDrawList& f, int width, int height) {
    drawCalls_ = 0;
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so depth writes must be on before the clear.
    glDepthMask(GL_TRUE);
    glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a camera the frame is just the clear colour, and the draw call count stays 0.
    if (!f.hasCamera) return;

    const glm::mat4 viewProj = f.projection * f.view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // primitives and labels are seen from both sides
    glDisable(GL_BLEND);
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(uLightDir_, 1, glm::value_ptr(f.light.direction));
    glUniform3fv(uLightColor_, 1, glm::value_ptr(f.light.color));
    glUniform3fv(uAmbient_, 1, glm::value_ptr(f.light.ambient));
    glUniform3fv(uCamPos_, 1, glm::value_ptr(f.cameraPosition));
    // Fog fades toward the background colour, so far objects blend into it.
    glUniform3fv(uFogColor_, 1, glm::value_ptr(glm::vec3(f.clearColor)));
    // Fog starts 40 units from the camera and is full at 160. At 100 units the factor is 60 / 120
    // = 0.5, which the shader scales by 0.6 to a 30% mix.
    glUniform2f(uFogRange_, 40.0f, 160.0f);

    // Draws all instances of one batch in a single call. The batch's colour is a uniform, so its
    // instances share it.
    auto drawBatch = [&](const MeshBatch& b) {
        const MeshBuffers& m = meshes_[static_cast<size_t>(b.mesh->id)];
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        const size_t bytes = b.models.size() * sizeof(glm::mat4);
        // The buffer never shrinks and at least doubles when it grows. After a first batch of 4
        // matrices (256 bytes), one of 5 needs 320, so the capacity becomes 512.
        if (bytes > instanceCapacity_) {
            instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
            // Null data only reserves storage; the upload below fills the part in use.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), b.models.data());
        glUniform4fv(uColor_, 1, glm::value_ptr(b.color));
        glBindVertexArray(m.vao);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.models.size()));
        ++drawCalls_;
    };
    for (const MeshBatch* b : f.opaque) drawBatch(*b);
    // Transparent batches come after the opaque ones, which still hide them through the depth
    // test. With depth writes off they don't hide each other, so the order of the list decides how
    // they blend.
    if (!f.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const MeshBatch* b : f.transparent) drawBatch(*b);
    }
    // Set again because the transparent branch may not have run.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // None of these passes writes depth, so later ones blend over earlier ones: billboards, then
    // labels, then lines.
    if (!f.billboards.empty()) DrawSprites(f.billboards, viewProj);
    if (!f.labels.empty()) DrawSprites(f.labels, viewProj);
    if (!f.lines.empty()) DrawSprites(f.lines, viewProj, true);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Uploads and draws one vertex list. Blending and depth state are left to the caller. With lines
// set, each pair of vertices is one segment; otherwise each three form a triangle.
void GlBackend::DrawSprites(const std::vector<SpriteVertex>& v, const glm::mat4& viewProjection, bool lines) {
    glUseProgram(spriteProgram_);
    glUniformMatrix4fv(uSpriteViewProj_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glUniform1i(uSpriteTex_, 0);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    const size_t bytes = v.size() * sizeof(SpriteVertex);
    // Grows by the same doubling rule as the instance buffer.
    if (bytes > spriteCapacity_) {
        spriteCapacity_ = std::max(bytes, spriteCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
    glDrawArrays(lines ? GL_LINES : GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    ++drawCalls_;
}

void GlBackend::DrawScreen(const std::vector<SpriteVertex>& vertices, int width, int height) {
    if (vertices.empty()) return;
    glViewport(0, 0, width, height);
    // Screen shapes cover the scene in list order, whatever its depth. DrawScene turns the test
    // back on for the next frame.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Maps pixels to clip space: in a width of 800, x = 0 goes to -1, 400 to 0 and 800 to 1.
    // Vertices with z outside -1..1 are clipped.
    const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
    DrawSprites(vertices, ortho);
    glBindVertexArray(0);
}

bool GlBackend::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    // Keeps the rows unpadded, as the size of raw assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // On failure rgba is left as it was.
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // GL returns the bottom row first, so rows are copied in reverse: with a height of 3, output
    // row 0 comes from raw row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row, raw.data() + static_cast<size_t>(height - 1 - y) * row,
                    row);
    return true;
}

}  // namespace platform
