tableau_game_inventory_window = 0
tableau_banner_a01 = 1
tableau_empty_frame = 2
