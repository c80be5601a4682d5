#pragma once

// Plugs the image bank frame into the screens that keep documents: the company register, the
// generic register form, the users register, the clients and suppliers register, the stock
// entry, the prescription list (the prescriber's pictures) and the maintenance requests.
void InstalaBancoImagens();
