/*
 * Lists the objects alive in the current GL context, tells which were added or are left, and
 * reads, sets or resets pieces of GL state for tests. GL is asked about one name after another,
 * which gives ascending lists that the comparison of two listings depends on. A table ties each
 * kind of object to its list, its test and its word, and the comparing and describing functions
 * walk it. Everything that calls GL needs a current context, and the full reset uses matrix and
 * attribute stacks, which only a compatibility context has.
 */
#include "support/GLHelpers.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace gltest {
namespace {

// For queries that answer a single value. A query GL rejects writes nothing, so the answer is then
// 0, which also ends the loops that pop stacks.
int integer(GLenum query) {
  GLint value = 0;
  glGetIntegerv(query, &value);
  return value;
}

// The bottom matrix cannot be popped, so a depth of 3 takes two pops and the last matrix is
// overwritten instead. The mode stays selected afterwards.
void resetStack(GLenum mode, GLenum depthQuery) {
  glMatrixMode(mode);
  for (int depth = integer(depthQuery); depth > 1; --depth) glPopMatrix();
  glLoadIdentity();
}

// Looked at at least: a context that hands out freed names again may hold objects above the
// name it answers next.
constexpr GLuint kLeastNamesLookedAt = 4096;

// The names that pass isObject, up to the highest one handed out so far, which a new object of
// the kind (made by makeOne, freed by freeOne) shows.
template <typename IsObject, typename MakeOne, typename FreeOne>
std::vector<unsigned> namesOf(IsObject isObject, MakeOne makeOne, FreeOne freeOne) {
  // Freed before the scan, so the probe does not list itself. A probe of 12 still scans up to
  // 4096, one of 5000 up to 5000.
  const GLuint probe = makeOne();
  freeOne(probe);
  const GLuint highest = std::max(probe, kLeastNamesLookedAt);
  std::vector<unsigned> names;
  // Name 0 is never an object. Counting upwards keeps the list sorted for the binary search in
  // objectsAdded.
  for (GLuint name = 1; name <= highest; ++name)
    if (isObject(name)) names.push_back(name);
  return names;
}

// For the kinds made by glGen*: a name handed out is an object only once it is bound.
template <typename IsObject, typename Gen, typename Delete>
std::vector<unsigned> generatedNames(IsObject isObject, Gen gen, Delete remove) {
  return namesOf(
      isObject,
      [&] {
        GLuint name = 0;
        gen(1, &name);
        return name;
      },
      [&](GLuint name) { remove(1, &name); });
}

bool textureExists(GLuint name) { return glIsTexture(name) == GL_TRUE; }
bool bufferExists(GLuint name) { return glIsBuffer(name) == GL_TRUE; }
bool vertexArrayExists(GLuint name) { return glIsVertexArray(name) == GL_TRUE; }
bool programExists(GLuint name) { return glIsProgram(name) == GL_TRUE; }
bool shaderExists(GLuint name) { return glIsShader(name) == GL_TRUE; }
bool samplerExists(GLuint name) { return glIsSampler(name) == GL_TRUE; }
bool framebufferExists(GLuint name) { return glIsFramebuffer(name) == GL_TRUE; }
bool renderbufferExists(GLuint name) { return glIsRenderbuffer(name) == GL_TRUE; }

// Each kind's names in GLObjects, with its test and its name in texts.
struct Kind {
  // A pointer to member, so one table entry picks the same list out of any GLObjects, to read or
  // to fill.
  std::vector<unsigned> GLObjects::*names;
  bool (*exists)(GLuint name);
  const char* text;
};

// The order here is the order of kinds in describe(). liveObjects fills its lists without this
// table, so a new kind needs an entry in both.
const Kind kKinds[] = {
    {&GLObjects::textures, textureExists, "texture"},
    {&GLObjects::buffers, bufferExists, "buffer"},
    {&GLObjects::vertexArrays, vertexArrayExists, "vertex array"},
    {&GLObjects::programs, programExists, "program"},
    {&GLObjects::shaders, shaderExists, "shader"},
    {&GLObjects::samplers, samplerExists, "sampler"},
    {&GLObjects::framebuffers, framebufferExists, "framebuffer"},
    {&GLObjects::renderbuffers, renderbufferExists, "renderbuffer"},
};

}  // namespace

GLObjects liveObjects() {
  GLObjects objects;
  objects.textures = generatedNames(textureExists, glGenTextures, glDeleteTextures);
  objects.buffers = generatedNames(bufferExists, glGenBuffers, glDeleteBuffers);
  objects.vertexArrays = generatedNames(vertexArrayExists, glGenVertexArrays, glDeleteVertexArrays);
  objects.samplers = generatedNames(samplerExists, glGenSamplers, glDeleteSamplers);
  objects.framebuffers = generatedNames(framebufferExists, glGenFramebuffers, glDeleteFramebuffers);
  objects.renderbuffers =
      generatedNames(renderbufferExists, glGenRenderbuffers, glDeleteRenderbuffers);
  // Programs and shaders share one set of names.
  auto makeProgram = [] { return glCreateProgram(); };
  auto freeProgram = [](GLuint name) { glDeleteProgram(name); };
  objects.programs = namesOf(programExists, makeProgram, freeProgram);
  // A program serves as the probe here as well, which spares choosing a shader stage. A shader
  // deleted while still attached to a program is still listed.
  objects.shaders = namesOf(shaderExists, makeProgram, freeProgram);
  return objects;
}

std::vector<unsigned> mappedBuffers() {
  // Saved because the loop rebinds this target for each buffer. Copy-read takes no part in
  // drawing, so the vertex and index bindings stay as they are.
  GLint bound = 0;
  glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &bound);
  std::vector<unsigned> mapped;
  for (unsigned buffer : liveObjects().buffers) {
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    GLint isMapped = GL_FALSE;
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_MAPPED, &isMapped);
    if (isMapped == GL_TRUE) mapped.push_back(buffer);
  }
  glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(bound));
  return mapped;
}

// The lists in before must be ascending, as liveObjects gives them; those in now may have any
// order. With 3 and 5 before and 3, 5 and 9 now, the result is 9. Only names are compared.
GLObjects objectsAdded(const GLObjects& before, const GLObjects& now) {
  GLObjects added;
  for (const Kind& kind : kKinds) {
    const std::vector<unsigned>& was = before.*kind.names;
    for (unsigned name : now.*kind.names)
      if (!std::binary_search(was.begin(), was.end(), name)) (added.*kind.names).push_back(name);
  }
  return added;
}

// Asks GL at the time of the call, so the context that owns the names must be current.
GLObjects stillLive(const GLObjects& objects) {
  GLObjects live;
  for (const Kind& kind : kKinds)
    for (unsigned name : objects.*kind.names)
      if (kind.exists(name)) (live.*kind.names).push_back(name);
  return live;
}

// Gives text such as "texture 3, buffer 7", or an empty string when there are no objects.
std::string describe(const GLObjects& objects) {
  std::string text;
  for (const Kind& kind : kKinds) {
    for (unsigned name : objects.*kind.names) {
      if (!text.empty()) text += ", ";
      text += std::string(kind.text) + " " + std::to_string(name);
    }
  }
  return text;
}

void resetToDefaults() {
  while (integer(GL_ATTRIB_STACK_DEPTH) > 0) glPopAttrib();
  // Comes after the attribute pops, which would bring saved state back over it, and before the
  // texture stack and binding, which belong to the active unit.
  glActiveTexture(GL_TEXTURE0);
  resetStack(GL_TEXTURE, GL_TEXTURE_STACK_DEPTH);
  resetStack(GL_PROJECTION, GL_PROJECTION_STACK_DEPTH);
  // Last of the three, so that modelview, GL's initial matrix mode, stays selected.
  resetStack(GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH);
  glDisable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ZERO);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_POINT_SPRITE);
  glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDepthMask(GL_TRUE);
  glPointSize(1.0f);
  glBindTexture(GL_TEXTURE_2D, 0);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  // Each call returns and clears one error flag and several may be set, so it is repeated until
  // none is left, older errors included.
  while (glGetError() != GL_NO_ERROR) {
  }
}

Matrix readMatrix(unsigned matrixQuery) {
  Matrix m{};
  glGetDoublev(matrixQuery, m.data());
  return m;
}

// Matrices are stored column by column, as GL returns them, so a translation along x sits in
// m[12]: with 5 there in an identity, the point (1, 2, 0, 1) gets x = 1 + 5 = 6.
Vec4 transform(const Matrix& m, const Vec4& v) {
  Vec4 r{};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) r[row] += m[column * 4 + row] * v[column];
  return r;
}

Matrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

unsigned boundFramebuffer() { return static_cast<unsigned>(integer(GL_FRAMEBUFFER_BINDING)); }

// Sets both the draw and the read binding, while boundFramebuffer reports the draw one.
void bindFramebuffer(unsigned name) { glBindFramebuffer(GL_FRAMEBUFFER, name); }

unsigned takeError() { return glGetError(); }

// The old values are read before any is set, so passing the result back in restores them.
UnpackState setUnpackState(const UnpackState& state) {
  const UnpackState was{integer(GL_UNPACK_ROW_LENGTH), integer(GL_UNPACK_SKIP_ROWS),
                        integer(GL_UNPACK_SKIP_PIXELS), integer(GL_UNPACK_ALIGNMENT)};
  glPixelStorei(GL_UNPACK_ROW_LENGTH, state.rowLength);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, state.skipRows);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, state.skipPixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, state.alignment);
  return was;
}

// The pixels are undefined until written. The active unit's binding is put back, and the caller
// frees the name with deleteTexture.
unsigned makeTexture(int width, int height) {
  const GLint previous = integer(GL_TEXTURE_BINDING_2D);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return name;
}

bool isTexture(unsigned name) { return glIsTexture(name) == GL_TRUE; }

void deleteTexture(unsigned name) {
  const GLuint texture = name;
  glDeleteTextures(1, &texture);
}

}  // namespace gltest
