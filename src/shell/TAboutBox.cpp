/*
 * Prepares the texts of the About box without touching any widget. The constructor fills the
 * identity and maker's texts once, from the version strings and the context, while
 * LinhasBancoDeDados() asks the connections again at each call. The context is kept by reference
 * and must outlive the object.
 */
#include "shell/TAboutBox.h"

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "shell/RecursoVersao.h"

namespace {
const QString PrefixoEmail = QStringLiteral("e-mail:");
}

TAboutBox::TAboutBox(const ContextoSistema &ctx, const RecursoVersao &versao) : m_ctx(ctx)
{
    // Each string is tested apart: a missing one leaves the default of Textos, such as "Versão:"
    // with no number.
    if (versao.existe()) {
        if (auto v = versao.valor(QStringLiteral("Productname")))
            m_textos.ProductName = *v;
        if (auto v = versao.valor(QStringLiteral("Fileversion")))
            m_textos.Versao = QStringLiteral("Versão: ") + *v;
        if (auto v = versao.valor(QStringLiteral("Legalcopyright")))
            m_textos.Copyright = *v;
        if (auto v = versao.valor(QStringLiteral("Comments")))
            m_textos.Comentario = QStringLiteral("Comentários: ") + *v;
    }
    m_textos.w_Empresa = ctx.NomeEmpresa;
    m_textos.Telefone = ctx.telefone;
    m_textos.Endereco = ctx.endereco;
    m_textos.email = PrefixoEmail + ctx.emailcoorporativo;
    m_textos.WebSite = ctx.sitecoorporativo;
}

QList<TAboutBox::LinhaBanco> TAboutBox::LinhasBancoDeDados() const
{
    const TSGBD *s = m_ctx.sgbd;
    struct Linha {
        const char *nome;
        Database *banco;
        int tag;
    };
    // Fatura() and Zelva() give references, so their addresses are taken; the others give pointers
    // that may be null. With no TSGBD every entry is null and the seven rows show only their
    // names.
    const Linha linhas[] = {
        {"Faturamento", s ? &s->Fatura() : nullptr, TSGBD::TagFatura},
        {"Zelvaro", s ? &s->Zelva() : nullptr, TSGBD::TagZelva},
        {"Patrimônio", s ? s->Patrim() : nullptr, TSGBD::TagPatrim},
        {"Financeiro", s ? s->Financeiro() : nullptr, TSGBD::TagFinanceiro},
        {"Imagens", s ? s->Imagens() : nullptr, TSGBD::TagImagens},
        {"Cep", s ? s->CEP() : nullptr, TSGBD::TagCEP},
        {"Contábil", s ? s->Contabil() : nullptr, TSGBD::TagContabil},
    };
    QList<LinhaBanco> out;
    for (const Linha &l : linhas) {
        LinhaBanco linha{QString::fromUtf8(l.nome), {}, {}};
        if (l.banco) {
            linha.localizacao = l.banco->path();
            // banco is non-null only when s is, so s needs no test of its own here.
            if (s->vBancoAtivo(l.tag))
                linha.estado = QStringLiteral("Ativo");
        }
        out << linha;
    }
    return out;
}

QString TAboutBox::enderecoEmail() const
{
    QString endereco = m_textos.email;
    // The label's text carries the prefix for display; it is cut so that only what follows it goes
    // after "mailto:".
    if (endereco.startsWith(PrefixoEmail))
        endereco = endereco.mid(PrefixoEmail.size());
    return QStringLiteral("mailto:") + endereco;
}
