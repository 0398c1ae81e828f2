mnu_start_game = 0
mnu_town = 1
mnu_camp = 2
mnu_game_over = 3
