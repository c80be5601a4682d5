#pragma once

// Gives the product register the marketplace catalogue exports and the headquarters name
// synchronisation, and lets the marketplace imports register new suppliers through the
// clients and suppliers register, which also keeps their finance copy.
void InstalaRotinasBionexo();
