atrium_uses(atrium_relay libenet)
