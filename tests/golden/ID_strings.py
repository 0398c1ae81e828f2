str_no_string = 0
str_empty_string = 1
str_yes = 2
str_no = 3
str_welcome_to_town = 4
str_guard_says = 5
str_s1_joined_s2 = 6
str_credits = 7
