Select 'E' registro from korax.config_korax
