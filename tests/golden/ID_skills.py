skl_trade = 0
skl_leadership = 1
skl_reserved_1 = 2
skl_riding = 3
skl_engineer = 4
skl_ironflesh = 5
