atrium_uses(atrium_base openssl zlib tbb)
target_link_libraries(atrium_base PUBLIC fmt)
