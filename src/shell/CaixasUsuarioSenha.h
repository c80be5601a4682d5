#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

// The user code, name list and password boxes that the login and the signature confirmation
// share. `Logica` lists its users (nome, codigo) and holds the typed code, the password and the
// chosen user (0: none).

// The names of the users; none chosen.
template <class Logica>
void preencheUsuarios(QComboBox *nomes, Logica &l)
{
    const QSignalBlocker bloqueio(nomes);
    nomes->clear();
    for (const auto &u : l.usuarios())
        nomes->addItem(u.nome, u.codigo);
    nomes->setCurrentIndex(-1);
}

// The boxes show what the logic holds; a box already showing it is left alone, so the cursor of
// the box being typed in stays where it is.
template <class Logica>
void mostraUsuarioSenha(QLineEdit *codigo, QComboBox *nomes, QLineEdit *senha, const Logica &l)
{
    if (codigo->text() != l.w_Codigo())
        codigo->setText(l.w_Codigo());
    if (senha->text() != l.Password())
        senha->setText(l.Password());
    const int indice = l.selecionado() == 0 ? -1 : nomes->findData(l.selecionado());
    if (nomes->currentIndex() != indice) {
        const QSignalBlocker bloqueio(nomes);
        nomes->setCurrentIndex(indice);
    }
}
