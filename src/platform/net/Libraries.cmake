atrium_uses(atrium_net libcurl openssl)
