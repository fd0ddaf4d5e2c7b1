# Double precision: a pen's tip of 8 mm meets floors of 100 m, and snapping needs their exact normals.
atrium_uses(atrium_physics bullet-float64)
