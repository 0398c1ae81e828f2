sample_constant = 1
