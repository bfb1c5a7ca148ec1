#error "the physics library (chipmunk) was included outside engine/physics/, the one place that may see it"
