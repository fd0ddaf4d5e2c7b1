target_link_libraries(bench_relay PRIVATE atrium_server)
atrium_uses(bench_relay libenet)
atrium_uses(bench_physics bullet-float64)
