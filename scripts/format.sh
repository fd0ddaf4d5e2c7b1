# ./dev format

install_packages
format -i
