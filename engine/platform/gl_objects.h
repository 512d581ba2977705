// Owning wrappers for OpenGL object names: deleted with the wrapper, movable, not
// copyable. Only valid while the context that made them is current.
#pragma once
#include <epoxy/gl.h>

#include <utility>

namespace engine::gl {

// Delete is part of the type, so the wrapper stores nothing but the name, and a buffer cannot be
// assigned to a texture. Name 0 means empty.
template <void (*Delete)(GLuint)>
class Object {
  public:
    Object() = default;
    // Takes ownership: the same name must not be given to two wrappers, or it would be deleted
    // twice.
    explicit Object(GLuint id) : id_(id) {}
    ~Object() { Reset(); }
    Object(Object&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    Object& operator=(Object&& o) noexcept {
        // Without this test a self-assignment would delete the name it is meant to keep.
        if (this != &o) {
            Reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    // Clearing the name makes a second call, or the destructor afterwards, do nothing.
    void Reset() {
        if (id_) Delete(id_);
        id_ = 0;
    }

  private:
    GLuint id_ = 0;
};

// The GL call takes a count and an array; this gives it the one-name form that Object's parameter
// needs, as do its siblings below.
inline void DeleteBuffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
inline void DeleteVertexArray(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
inline void DeleteTexture(GLuint id) {
    glDeleteTextures(1, &id);
}
inline void DeleteSampler(GLuint id) {
    glDeleteSamplers(1, &id);
}
inline void DeleteFramebuffer(GLuint id) {
    glDeleteFramebuffers(1, &id);
}
inline void DeleteRenderbuffer(GLuint id) {
    glDeleteRenderbuffers(1, &id);
}
inline void DeleteProgram(GLuint id) {
    glDeleteProgram(id);
}

using Buffer = Object<DeleteBuffer>;
using VertexArray = Object<DeleteVertexArray>;
using Texture = Object<DeleteTexture>;
using Sampler = Object<DeleteSampler>;
using Framebuffer = Object<DeleteFramebuffer>;
using Renderbuffer = Object<DeleteRenderbuffer>;
using Program = Object<DeleteProgram>;

// Pass a generator such as glGenBuffers. The caller owns the returned name and should wrap it at
// once.
inline GLuint Gen(void (*gen)(GLsizei, GLuint*)) {
    GLuint id = 0;
    gen(1, &id);
    return id;
}

}  // namespace engine::gl
