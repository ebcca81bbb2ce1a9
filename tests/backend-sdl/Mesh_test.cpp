#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <set>

#include "backend-sdl/MeshDrawer.h"
#include "engine/render/MeshRenderer.h"

namespace Tesk::Sdl {
namespace {

const Letterbox kBox = Letterbox::Fit({1080, 1920}, 1080, 1920);

TEST(SdlMesh, ShowsOnlyTheFacesTurnedToTheCamera) {
    Engine::MeshDraw die;
    die.Shape = Engine::MakeDieMesh(100.0f, 0.0f);
    die.Model = glm::translate(glm::mat4(1.0f), Engine::Vec3(540.0f, 960.0f, 0.0f));
    std::vector<SDL_Vertex> out;
    ASSERT_TRUE(ProjectMesh(die, {}, kBox, out));
    // Head-on at the canvas centre only the front face (two triangles) can be seen.
    ASSERT_EQ(out.size(), 6u);
    // The plane z = 0 shows as the canvas: the front face (z = +50) is a bit larger than
    // 100 pixels and centred on the screen's centre.
    float minX = 1e9f;
    float maxX = -1e9f;
    for (const SDL_Vertex& v : out) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    EXPECT_NEAR((minX + maxX) * 0.5f, 540.0f, 0.5f);
    EXPECT_GT(maxX - minX, 100.0f);
    EXPECT_LT(maxX - minX, 110.0f);
}

TEST(SdlMesh, TurnedDieShowsThreeFacesEachShadedByTheLight) {
    Engine::MeshDraw die;
    die.Shape = Engine::MakeDieMesh(100.0f, 0.0f);
    glm::mat4 m = glm::translate(glm::mat4(1.0f), Engine::Vec3(540.0f, 960.0f, 0.0f));
    m = glm::rotate(m, glm::radians(35.0f), Engine::Vec3(1.0f, 0.0f, 0.0f));
    die.Model = glm::rotate(m, glm::radians(40.0f), Engine::Vec3(0.0f, 1.0f, 0.0f));
    std::vector<SDL_Vertex> out;
    ASSERT_TRUE(ProjectMesh(die, {}, kBox, out));
    ASSERT_EQ(out.size(), 18u);
    // Each face has its own shade, never darker than the ambient share of its tint.
    std::set<int> shades;
    for (const SDL_Vertex& v : out) {
        shades.insert(v.color.r);
        EXPECT_GE(v.color.r, 255 * 0.45 - 1);
    }
    EXPECT_EQ(shades.size(), 3u);
}

TEST(SdlMesh, RoundedDieIsShadedSmoothlyOverItsBevels) {
    Engine::MeshDraw die;
    die.Shape = Engine::MakeDieMesh(100.0f, 12.0f);
    glm::mat4 m = glm::translate(glm::mat4(1.0f), Engine::Vec3(540.0f, 960.0f, 0.0f));
    die.Model = glm::rotate(m, glm::radians(30.0f), Engine::Vec3(1.0f, 1.0f, 0.0f));
    std::vector<SDL_Vertex> out;
    ASSERT_TRUE(ProjectMesh(die, {}, kBox, out));
    // A corner of the surface has one shade whichever triangle draws it (facets shaded each
    // on their own showed as bands), and the shade runs through many steps over the rims.
    std::map<std::pair<float, float>, int> shadeAt;
    std::set<int> shades;
    for (const SDL_Vertex& v : out) {
        const auto [at, added] = shadeAt.emplace(std::pair{v.position.x, v.position.y}, v.color.r);
        EXPECT_EQ(at->second, v.color.r) << v.position.x << ", " << v.position.y;
        shades.insert(v.color.r);
    }
    EXPECT_GT(shades.size(), 12u);
}

TEST(SdlMesh, MeshBehindTheCameraDrawsNothing) {
    Engine::MeshDraw die;
    die.Shape = Engine::MakeDieMesh(100.0f, 0.0f);
    die.Model = glm::translate(glm::mat4(1.0f), Engine::Vec3(540.0f, 960.0f, 100000.0f));
    std::vector<SDL_Vertex> out;
    EXPECT_FALSE(ProjectMesh(die, {}, kBox, out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace Tesk::Sdl
