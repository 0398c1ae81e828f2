spr_invalid_object = 0
spr_chest_a = 1
spr_torch = 2
spr_gate_wood = 3
spr_barrier_4m = 4
