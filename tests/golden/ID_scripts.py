script_game_start = 0
script_count_items = 1
script_empty_hook = 2
script_show_greeting = 3
