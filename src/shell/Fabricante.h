#pragma once

#include <QString>

// The maker's data that the main window, the splash and the About box show, and the addresses
// of its pages that the start panel links to.
namespace Fabricante {

inline const QString Nome = QStringLiteral("Zelvaro Sistemas Ltda");
inline const QString Telefone = QStringLiteral("(31) 3555-0100");
inline const QString Endereco = QStringLiteral("Rua dos Guajajaras, 910 - Centro - Belo Horizonte - MG");
inline const QString Email = QStringLiteral("contato@zelvaro-sistemas.com.br");
inline const QString Site = QStringLiteral("www.zelvaro-sistemas.com.br");
inline const QString Credito = QStringLiteral("Desenvolvido por Zelvaro Sistemas");
inline const QString ProdutoNome = QStringLiteral("Zelvaro - Controle de Estoque");

// Help pages: a screen appends its topic number.
inline const QString EnderecoAjuda =
    QStringLiteral("http://ajuda.zelvaro-sistemas.com.br:80/index.asp?SISTEMA=ESTOQUE&INDICE=");

inline const QString LinkSite = QStringLiteral("https://www.zelvaro-sistemas.com.br");
inline const QString LinkInstagram = QStringLiteral("https://www.instagram.com/zelvarosistemas");
inline const QString LinkFacebook = QStringLiteral("https://www.facebook.com/zelvarosistemas");
inline const QString LinkSuporte = QStringLiteral("https://www.zelvaro-sistemas.com.br/suporte");

} // namespace Fabricante
