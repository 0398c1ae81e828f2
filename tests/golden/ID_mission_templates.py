mt_town_visit = 0
mt_arena_duel = 1
mt_empty = 2
