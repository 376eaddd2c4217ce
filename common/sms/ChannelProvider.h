#pragma once

#include <QString>

// What sets one text-message provider's channel apart in the code both channels share.
struct ChannelProvider
{
    // The attribute of the channel's settings row: the provider's web domain.
    QString key;
    // The configuration keys of the provider's address: "<configName>.address" and
    // "<configName>.timeout" (CONFIGURATION.md).
    QString configName;
    // The settings text carries the channel number as its fifth member.
    bool hasChannel = false;
    // The header band of both windows: the company, with its web address where it gives one.
    QString companyName;
    // Label of txt(0).
    QString accountLabel;
    // Label "发送配置" in the send window's header band.
    bool sendHeaderShowsConfig = true;
};
