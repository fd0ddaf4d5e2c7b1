/*
 * Checks that a render texture given back to the pool serves the next request for its own size and
 * is kept out of a request for another size.
 */
#include <gmock/gmock.h>

#include "platform/graphics/Texture.h"
#include "tests/stage/Stage.h"
#include "tools/display/players/RenderTexturePool.h"

namespace atrium::display {
namespace {

TEST(RenderTexturePool, TexturesGivenBackServeTheNextScreenOfTheirSizeOnly) {
    atrium::test::Stage stage;
    RenderTexturePool& pool = RenderTexturePool::Current();
    auto first = pool.Get(1920, 1080), second = pool.Get(1920, 1080);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->name, "1920x1080");
    EXPECT_EQ(first->filter, graphics::Filter::Bilinear);
    EXPECT_EQ(first->wrap, graphics::Wrap::Clamp);

    graphics::RenderTexture* kept = first.get();
    pool.Release(std::move(first));
    pool.Release(nullptr);
    // At this point `kept` is free, so a pool that ignored the size would hand it out here.
    EXPECT_NE(pool.Get(1280, 720).get(), kept);
    EXPECT_EQ(pool.Get(1920, 1080).get(), kept);
    EXPECT_EQ(pool.FreeCount(1920, 1080), 0);
    pool.Release(std::move(second));
    EXPECT_EQ(pool.FreeCount(1920, 1080), 1);
}

}  // namespace
}  // namespace atrium::display
