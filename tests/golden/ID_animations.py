anim_stand = 0
anim_walk_forward = 1
anim_attack_sword_left = 2
anim_ride_jump = 3
anim_defend_shield = 4
anim_unused_human_anim_1 = 5
