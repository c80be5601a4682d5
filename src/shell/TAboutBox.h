#pragma once

#include <QList>
#include <QString>

class ContextoSistema;
class RecursoVersao;
class TSGBD;

// What the About box shows: the program's identity strings, the maker's data and, each time it
// is shown, the state of the database connections. Texts that the program's strings do not
// give keep the text the window was designed with.
//
//   TAboutBox sobre(ctx, principal.versao());
//   ui->Versao->setText(sobre.textos().Versao);
//   for (const auto &linha : sobre.LinhasBancoDeDados()) ...
class TAboutBox {
public:
    struct Textos {
        QString ProductName = QStringLiteral("Sistema de Zelvaro");
        QString Versao = QStringLiteral("Versão:");
        QString Copyright;
        QString Comentario;
        QString w_Empresa;
        QString Telefone;
        QString Endereco;
        QString email;
        QString WebSite;
    };

    // One row of the "Banco de Dados..." grid.
    struct LinhaBanco {
        QString banco;
        QString localizacao;
        QString estado;
    };

    TAboutBox(const ContextoSistema &ctx, const RecursoVersao &versao);

    const Textos &textos() const { return m_textos; }

    // The seven connections of this installation, in the grid's order: an absent connection
    // leaves its location and state empty; "Ativo" while connected.
    QList<LinhaBanco> LinhasBancoDeDados() const;

    // The address the e-mail label opens.
    QString enderecoEmail() const;

private:
    const ContextoSistema &m_ctx;
    Textos m_textos;
};
