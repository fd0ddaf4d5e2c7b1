atrium_uses(atrium_base openssl zlib tbb pugixml)
target_link_libraries(atrium_base PUBLIC fmt)
