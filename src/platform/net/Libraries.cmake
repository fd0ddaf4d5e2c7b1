atrium_uses(atrium_net libcurl openssl)
atrium_uses(net_tests cpp-httplib openssl)
