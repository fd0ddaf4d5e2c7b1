atrium_uses(atrium_xr openxr)
