scn_town_1_center = 0
scn_town_1_tavern = 1
scn_training_ground = 2
scn_arena = 3
