track_cant_find_this = 0
track_title_theme = 1
track_town_day = 2
track_fight_culture = 3
track_all_cultures_tavern = 4
track_night_travel = 5
track_odd_bits = 6
