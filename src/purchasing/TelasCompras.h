/*
 * Declares the one call that registers the purchasing windows in the menu.
 */
#pragma once

void RegistraTelasCompras();
