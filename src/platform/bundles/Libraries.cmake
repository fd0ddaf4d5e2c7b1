atrium_uses(atrium_bundles libzip)
target_link_libraries(atrium_bundles PRIVATE assimp)
