// Fills a storage folder with the demo site's files, and another with an operator's model: atrium-demo FOLDER MODEL

#include <fmt/core.h>

#include "demo/Demo.h"
#include "platform/base/App.h"

int main(int count, char** arguments) {
    using namespace atrium;
    if (count != 3) {
        fmt::print(stderr, "usage: atrium-demo FOLDER MODEL\n");
        return 2;
    }
    App app({.dataFolder = Path(arguments[1]).parent_path()});  // for generators that build node trees
    demo::Shelf shelf{arguments[1]};
    demo::MakeSitePictures(shelf);
    demo::MakeMedia(shelf);
    demo::MakeMusic(shelf);
    demo::MakeCatalogue(shelf);
    demo::MakeToolContent(shelf);
    demo::MakeAvatars(shelf);
    demo::MakeWebPages(shelf);
    demo::MakeOperatorLocation(arguments[2]);
}
