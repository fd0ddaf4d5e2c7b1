atrium_uses(atrium_voip opus speexdsp)
